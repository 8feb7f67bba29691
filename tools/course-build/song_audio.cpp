#include "tools/course-build/song_audio.hpp"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/course-build/course_error.hpp"
#include "tools/course-build/process_runner.hpp"
#include "tools/course-build/speech_level.hpp"

namespace coursebuild {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSongRate = "22050";
constexpr double kTailSeconds = 1.5;

// Everything about how a song is made that changes its bytes; part of the cache key, so that a
// change here makes every song again.
constexpr const char* kSongRecipe =
    "song-v4|sung held over inner rests|an octave down|word gap 0.25|phones 1.3 of the voice's means|"
    "pluck 0.35 in the lead-in only|-20 LUFS|tail 1.5";

// The voice sings an octave under the melody: kal_diphone speaks near 100 Hz, and lifted to
// C4-C5 its diphones turn thin; an octave down song-check puts 91 % of its frames on the note
// (84 % at pitch) and the recogniser hears more of its words.
constexpr int kVoiceOctavesDown = 1;
// Each word's last note is sung for three quarters of its length and rests for the last
// quarter, so that the words come apart as they do when spoken.
constexpr double kWordGap = 0.25;
// Festival's singing mode gives each consonant of a syllable its average length and the vowels
// the rest of the note, but finds no table of averages for the diphone voices and takes 80 ms
// for every phone. The voice's own table (duration_ph_info: a "t" 70 ms, an "s" 102 ms), each
// made 30 % longer, lets the consonants sound as in speech, a little slower: the recogniser
// lost 67 % of the words of the voice alone with it, 74 % without.
constexpr const char* kPhoneLengths =
    "(set! phoneme_durations (mapcar (lambda (p) (list (car p) (* 1.3 (cadr p)))) duration_ph_info))";
// How loud the plucked melody is in the lead-in, against the voice at full scale.
constexpr double kLeadInVolume = 0.35;

std::string seconds_text(double s) {
  std::ostringstream out;
  out.precision(3);
  out << std::fixed << s;
  return out.str();
}

// Seconds for messages: "9.6", "0.40", "30".
std::string tenths_text(double s, int decimals = 1) {
  std::ostringstream out;
  out.precision(decimals);
  out << std::fixed << s;
  return out.str();
}

std::string cache_key(const CourseSong& song, const VoiceSettings& voice) {
  std::string key = std::string(kSongRecipe) + "|" + voice.engine + "|" + voice.name + "|" +
                    seconds_text(song.beat_seconds);
  for (const auto& n : song.melody) key += "|" + (n.pitch.empty() ? "-" : n.pitch) + ":" + std::to_string(n.beats);
  for (const auto& line : song.lines) key += "|" + line;
  return key;
}

// Removes the scratch files of one song, whatever happens.
struct ScratchFiles {
  std::vector<fs::path> files;
  fs::path add(fs::path p) {
    files.push_back(p);
    return p;
  }
  ~ScratchFiles() {
    std::error_code ec;
    for (const auto& f : files) fs::remove(f, ec);
  }
};

// The words of a line as they are sung: letters only, lower case.
std::vector<std::string> sung_words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line + " ") {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (c == '\'') {
      continue;  // "let's" is one word
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

std::string hz_text(double hz) {
  std::ostringstream out;
  out.precision(2);
  out << std::fixed << hz;
  return out.str();
}

// One line of the rhyme for festival's singing mode: each word with the notes of its
// syllables, rests between words, durations in seconds.
std::string singing_markup(const std::vector<std::string>& words, const std::vector<int>& syllables,
                           const std::vector<ScoredNote>& phrase) {
  std::string xml =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE SINGING PUBLIC \"-//SINGING//DTD SINGING mark up//EN\" \"Singing.v0_1.dtd\" []>\n"
      "<SINGING BPM=\"60\">\n";
  std::size_t n = 0;
  auto rests = [&] {
    double rest = 0;
    while (n < phrase.size() && phrase[n].pitch.empty()) rest += phrase[n++].seconds;
    if (rest > 0) xml += "<REST SECONDS=\"" + seconds_text(rest) + "\"></REST>\n";
  };
  for (std::size_t w = 0; w < words.size(); ++w) {
    rests();
    std::string freqs, lengths;
    double held = 0;  // a syllable's length, held on over a rest inside its word
    for (int s = 0; s < syllables[w] && n < phrase.size(); ++s, ++n) {
      if (s > 0) {
        // A rest between two syllables of one word is no breath: the syllable before holds on.
        while (n < phrase.size() && phrase[n].pitch.empty()) held += phrase[n++].seconds;
        if (n == phrase.size()) break;
        lengths += seconds_text(held) + ",";
        freqs += ",";
      }
      freqs += hz_text(note_frequency(phrase[n].pitch));
      held = phrase[n].seconds;
    }
    const double gap = kWordGap * held;
    lengths += seconds_text(held - gap);
    xml += "<PITCH FREQ=\"" + freqs + "\"><DURATION SECONDS=\"" + lengths + "\">" + words[w] + "</DURATION></PITCH>\n";
    if (gap > 0) xml += "<REST SECONDS=\"" + seconds_text(gap) + "\"></REST>\n";
  }
  return xml + "</SINGING>\n";
}

// How many syllables festival's lexicon gives each word of each line: the words are sung with
// its pronunciation, so its syllables are the ones that must meet the notes.
std::vector<std::vector<int>> lexicon_syllables(const CourseSong& song, const VoiceSettings& voice, VoiceCache& cache) {
  ScratchFiles scratch;
  const fs::path script = scratch.add(cache.scratch(".scm"));
  const fs::path counts = scratch.add(cache.scratch(".txt"));
  std::vector<std::vector<std::string>> lines;
  {
    std::ofstream out(script);
    out << "(voice_" << voice.name << ")\n(set! counts (fopen \"" << counts.string() << "\" \"w\"))\n";
    for (const auto& line : song.lines) {
      lines.push_back(sung_words(line));
      for (const auto& word : lines.back())
        out << "(format counts \"%d\\n\" (length (nth 2 (lex.lookup \"" << word << "\" nil))))\n";
    }
    out << "(fclose counts)\n";
  }
  run_or_throw({"festival", "-b", script.string()});
  std::ifstream in(counts);
  std::vector<std::vector<int>> syllables;
  for (const auto& words : lines) {
    syllables.emplace_back();
    for (std::size_t w = 0; w < words.size(); ++w) {
      int n = 0;
      if (!(in >> n) || n < 1)
        throw CourseError(song.file.string() + ": festival gave no syllables for \"" + words[w] + "\"");
      syllables.back().push_back(n);
    }
  }
  return syllables;
}

// The voice track into `wav`, with its scratch files in `scratch`.
void sing_into(const CourseSong& song, const SongScore& score, const VoiceSettings& voice, VoiceCache& cache,
               ScratchFiles& scratch, const fs::path& wav) {
  const std::string where = song.file.string() + ": ";
  const fs::path silence = scratch.add(cache.scratch(".wav"));
  cache.run_sox({"-n", "-r", kSongRate, "-c", "1", "-b", "16", silence.string(), "trim", "0",
                 seconds_text(score.lead_seconds)});
  std::vector<std::string> concat{silence.string()};
  for (std::size_t i = 0; i < song.lines.size(); ++i) {
    std::vector<ScoredNote> phrase;
    for (const auto& n : score.notes)
      if (n.line == i) phrase.push_back(n);
    const fs::path markup = scratch.add(cache.scratch(".xml"));
    {
      std::ofstream out(markup);
      out << singing_markup(sung_words(song.lines[i]), score.syllables[i], phrase);
    }
    const fs::path sung = scratch.add(cache.scratch(".wav"));
    run_or_throw({"text2wave", "-mode", "singing", "-eval", "(voice_" + voice.name + ")", "-eval", kPhoneLengths,
                  markup.string(), "-o", sung.string()});
    // Each line fills exactly its phrase, so that the next line starts on its first note.
    const double slot = phrase.back().start + phrase.back().seconds - phrase.front().start;
    const fs::path padded = scratch.add(cache.scratch(".wav"));
    cache.run_sox({sung.string(), "-r", kSongRate, "-c", "1", "-b", "16", padded.string(), "pad", "0",
                   seconds_text(slot), "trim", "0", seconds_text(slot)});
    concat.push_back(padded.string());
  }
  const fs::path joined = scratch.add(cache.scratch(".wav"));
  concat.push_back(joined.string());
  cache.run_sox(concat);
  cache.run_sox({joined.string(), wav.string(), "norm", "-3"});
  if (!fs::is_regular_file(wav)) throw CourseError(where + "the sung voice came out unreadable");
}

}  // namespace

double note_frequency(const std::string& pitch) {
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  int semitone = steps[pitch[0] - 'A'];
  std::size_t i = 1;
  if (pitch[i] == '#') ++semitone, ++i;
  else if (pitch[i] == 'b') --semitone, ++i;
  const int octave = pitch[i] - '0';
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

SongScore score_song(const CourseSong& song, const VoiceSettings& voice, VoiceCache& cache) {
  const std::string where = song.file.string() + ": ";
  if (song.lines.empty()) throw CourseError(where + "lines: the song has no lines");
  int total_beats = 0;
  for (const auto& n : song.melody) total_beats += n.beats;
  const int lines = static_cast<int>(song.lines.size());
  if (total_beats % lines != 0)
    throw CourseError(where + "melody: " + std::to_string(total_beats) + " beats do not split into " +
                      std::to_string(lines) + " equal phrases, one per line");
  const int phrase_beats = total_beats / lines;

  SongScore score;
  score.lead_seconds = phrase_beats * song.beat_seconds;
  int beat = 0;
  for (const auto& n : song.melody) {
    const int line = beat / phrase_beats;
    if ((beat + n.beats - 1) / phrase_beats != line)
      throw CourseError(where + "melody: the note " + n.pitch + " at beat " + std::to_string(beat + 1) +
                        " runs over the end of phrase " + std::to_string(line + 1));
    std::string sung = n.pitch;  // the octave is the name's last character
    if (!sung.empty()) sung.back() = static_cast<char>(sung.back() - kVoiceOctavesDown);
    score.notes.push_back({score.lead_seconds + beat * song.beat_seconds, n.beats * song.beat_seconds, sung,
                           static_cast<std::size_t>(line)});
    beat += n.beats;
  }

  score.syllables = lexicon_syllables(song, voice, cache);
  for (std::size_t i = 0; i < song.lines.size(); ++i) {
    int notes = 0;
    for (const auto& n : score.notes) notes += n.line == i && !n.pitch.empty();
    const auto words = sung_words(song.lines[i]);
    int syllables = 0;
    std::string counted;
    for (std::size_t w = 0; w < words.size(); ++w) {
      syllables += score.syllables[i][w];
      counted += (counted.empty() ? "" : " ") + words[w] + "(" + std::to_string(score.syllables[i][w]) + ")";
    }
    if (syllables != notes)
      throw CourseError(where + "lines[" + std::to_string(i) + "]: \"" + song.lines[i] + "\" is sung on " +
                        std::to_string(syllables) + " syllables [" + counted + "] but its phrase of the melody has " +
                        std::to_string(notes) + " notes; one syllable is sung on each note");
    score.line_starts.push_back(score.lead_seconds + static_cast<double>(i * static_cast<std::size_t>(phrase_beats)) *
                                                         song.beat_seconds);
  }
  score.line_seconds = phrase_beats * song.beat_seconds;
  score.singing_seconds = total_beats * song.beat_seconds;
  if (score.singing_seconds < kMinSingingSeconds - 1e-9 || score.singing_seconds > kMaxSingingSeconds + 1e-9)
    throw CourseError(where + "melody: the song sings for " + tenths_text(score.singing_seconds) + " s (" +
                      std::to_string(total_beats) + " beats of " + tenths_text(song.beat_seconds, 2) + " s); a song a child " +
                      "joins in sings for " + tenths_text(kMinSingingSeconds, 0) + " to " + tenths_text(kMaxSingingSeconds, 0) +
                      " s: two or three verses, each line with its phrase of the melody");
  score.seconds = score.lead_seconds + score.singing_seconds + kTailSeconds;
  return score;
}

void sing_voice_track(const CourseSong& song, const VoiceSettings& voice, VoiceCache& cache, const fs::path& wav) {
  const SongScore score = score_song(song, voice, cache);
  ScratchFiles scratch;
  sing_into(song, score, voice, cache, scratch, wav);
}

SongAudio make_song_audio(const CourseSong& song, const VoiceSettings& voice, VoiceCache& cache) {
  // The score is checked first, so that a line that does not fit its phrase is refused even
  // when an older build of the song is in the cache.
  const SongScore score = score_song(song, voice, cache);
  const std::string hash = stable_hash(cache_key(song, voice));
  const fs::path mp3 = cache.folder() / ("song-" + hash + ".mp3");
  SongAudio audio;
  audio.mp3 = mp3;
  audio.line_starts = score.line_starts;
  audio.line_seconds = score.line_seconds;
  audio.seconds = score.seconds;
  if (fs::is_regular_file(mp3) && fs::file_size(mp3) > 0) return audio;

  ScratchFiles scratch;
  const fs::path voice_track = scratch.add(cache.scratch(".wav"));
  sing_into(song, score, voice, cache, scratch, voice_track);

  // The melody's first phrase, plucked note by note, alone before the voice comes in; nothing
  // plays under the voice. A melody doubled under it, even a soft sine at a tenth of the voice's
  // level, cost the recogniser half of the words it heard in the voice alone (song-check --words).
  std::vector<std::string> args{"-n", "-r", kSongRate, "-c", "1", "-b", "16"};
  const fs::path backing = scratch.add(cache.scratch(".wav"));
  args.push_back(backing.string());
  std::vector<SongNote> played;
  int lead_beats = 0;
  for (const auto& n : song.melody) {
    if (lead_beats * song.beat_seconds >= score.lead_seconds - 1e-9) break;
    played.push_back(n);
    lead_beats += n.beats;
  }
  for (std::size_t i = 0; i < played.size(); ++i) {
    if (i > 0) args.push_back(":");
    const std::string len = seconds_text(played[i].beats * song.beat_seconds);
    if (played[i].pitch.empty()) {
      args.insert(args.end(), {"synth", len, "sine", "440", "vol", "0"});
    } else {
      args.insert(args.end(), {"synth", len, "pluck", played[i].pitch});
    }
  }
  cache.run_sox(args);

  const fs::path mixed = scratch.add(cache.scratch(".wav"));
  cache.run_sox({"-m", "-v", seconds_text(kLeadInVolume), backing.string(), "-v", "1", voice_track.string(), mixed.string(),
                 "pad", "0", seconds_text(kTailSeconds), "trim", "0", seconds_text(score.seconds), "fade", "t", "0.05",
                 seconds_text(score.seconds), "1.2"});
  // As loud as the course's spoken words, peaks under the same ceiling.
  const fs::path levelled = scratch.add(cache.scratch(".wav"));
  level_speech_file(mixed, levelled, SpeechLevel{});
  const fs::path encoded = scratch.add(cache.scratch(".mp3"));
  cache.encode_mp3(levelled, encoded);
  fs::rename(encoded, mp3);
  cache.count_made();
  return audio;
}

}  // namespace coursebuild
