#include "tools/course-build/song_audio.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/course-build/course_error.hpp"
#include "tools/course-build/phones.hpp"
#include "tools/course-build/process_runner.hpp"
#include "tools/course-build/speech_level.hpp"

namespace coursebuild {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSongRate = "22050";
constexpr int kRate = 22050;
constexpr double kTailSeconds = 1.5;

// Everything about how a song is made that changes its bytes; part of the cache key, so that a
// change here makes every song again.
constexpr const char* kSongRecipe =
    "song-v5|the spoken voice word by word|psola flat on the note, vowels on its period|two octaves down|word gap 0.25|"
    "consonants at speech length|pluck 0.35 in the lead-in only|-20 LUFS|tail 1.5";

// The songs are sung by a flite voice (the course's own, unless course.json names a song_voice),
// word by word: festival's singing voice lost 67 % of the words the recogniser heard, the spoken
// voice 37 %. Festival still counts the syllables, with this voice's lexicon: the CMU dictionary,
// as flite's is. It is part of the cache key under the singing voice's fields, since its counts
// shape the song.
const VoiceSettings kSyllableLexicon{"kal_diphone", 0, 0, "festival"};

// The voice sings two octaves under the melody (C2-C3 for a tune in C4-C5), where the spoken
// voice talks (80-110 Hz): the less its pitch is moved, the more of its words the recogniser
// hears (song-check --words; one octave down it heard about as many as in festival's singing).
constexpr int kVoiceOctavesDown = 2;
// Each word's last note is sung for three quarters of its length and rests for the last
// quarter, so that the words come apart as they do when spoken.
constexpr double kWordGap = 0.25;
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

std::string cache_key(const CourseSong& song, const VoiceSettings& singer) {
  std::string key = std::string(kSongRecipe) + "|" + kSyllableLexicon.engine + "|" + kSyllableLexicon.name + "|" +
                    singer.engine + "|" + singer.name + "|" + std::to_string(singer.speed) + "|" +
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

// One sung note of a word: where it starts, how long it sounds and at what pitch.
struct SungNote {
  double start = 0;
  double seconds = 0;
  double hz = 0;
};

// The notes each word of a line is sung on: one per syllable, a syllable held on over a rest
// inside its word, the word's last note shortened by the gap before the next word.
std::vector<std::vector<SungNote>> word_notes(const std::vector<int>& syllables, const std::vector<ScoredNote>& phrase) {
  std::vector<std::vector<SungNote>> words;
  std::size_t n = 0;
  for (int count : syllables) {
    words.emplace_back();
    for (int s = 0; s < count; ++s) {
      while (n < phrase.size() && phrase[n].pitch.empty()) {
        if (s > 0) words.back().back().seconds += phrase[n].seconds;
        ++n;
      }
      if (n == phrase.size()) break;
      words.back().push_back({phrase[n].start, phrase[n].seconds, note_frequency(phrase[n].pitch)});
      ++n;
    }
    if (!words.back().empty()) words.back().back().seconds *= 1 - kWordGap;
  }
  return words;
}

// One phone of a spoken word, in seconds from the word's start.
struct Phone {
  double start = 0;
  double end = 0;
  bool vowel = false;
};

// A word as the spoken voice says it: its samples at kRate and its phones (pauses left out).
struct SpokenWord {
  std::vector<float> samples;
  std::vector<Phone> phones;
};

std::vector<float> read_floats(const fs::path& raw) {
  std::ifstream in(raw, std::ios::binary);
  std::vector<float> samples(fs::file_size(raw) / sizeof(float));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  return samples;
}

// `word` said by the flite voice `singer`, with flite's phone timings (-psdur: "hh:0.212
// ax:0.261 ...", each phone's end).
SpokenWord speak_word(const std::string& word, const VoiceSettings& singer, VoiceCache& cache, ScratchFiles& scratch) {
  const fs::path wav = scratch.add(cache.scratch(".wav"));
  const fs::path timings = scratch.add(cache.scratch(".txt"));
  const fs::path raw = scratch.add(cache.scratch(".f32"));
  char stretch[16];
  std::snprintf(stretch, sizeof stretch, "%.3f", 100.0 / singer.speed);
  run_or_throw({cache.tools().flite, "-voice", singer.name, "--setf", std::string("duration_stretch=") + stretch,
                "-psdur", "-t", word, "-o", wav.string()},
               timings);
  cache.run_sox({wav.string(), "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", raw.string(), "rate",
                 kSongRate});
  SpokenWord spoken{read_floats(raw), {}};
  std::ifstream in(timings);
  std::string token;
  double previous = 0;
  while (in >> token) {
    const auto colon = token.rfind(':');
    if (colon == std::string::npos) continue;
    const std::string name = token.substr(0, colon);
    const double end = std::stod(token.substr(colon + 1));
    if (name != "pau") spoken.phones.push_back({previous, end, is_vowel_phone(name)});
    previous = end;
  }
  if (spoken.phones.empty()) throw CourseError("flite said no phones for \"" + word + "\"");
  return spoken;
}

// The phones of a word in as many syllables as it has notes: a syllable ends after its vowel
// (the consonants after it begin the next), the last keeps the word's final consonants; a word
// flite says with fewer vowels than it has notes sings its last vowel over the notes left.
std::vector<std::vector<Phone>> syllable_phones(const std::vector<Phone>& phones, std::size_t notes) {
  std::size_t vowels = 0;
  for (const auto& p : phones) vowels += p.vowel;
  std::vector<std::vector<Phone>> syllables(1);
  std::size_t seen = 0;
  for (const auto& p : phones) {
    syllables.back().push_back(p);
    if (p.vowel && ++seen < vowels && syllables.size() < notes) syllables.emplace_back();
  }
  while (syllables.size() < notes) {
    auto& last = syllables.back();
    auto vowel = std::find_if(last.rbegin(), last.rend(), [](const Phone& p) { return p.vowel; });
    const std::size_t at = vowel == last.rend() ? last.size() / 2 : static_cast<std::size_t>(last.rend() - vowel - 1);
    const Phone whole = last[at];
    const double middle = (whole.start + whole.end) / 2;
    std::vector<Phone> rest{{middle, whole.end, whole.vowel}};
    rest.insert(rest.end(), last.begin() + static_cast<long>(at) + 1, last.end());
    last.resize(at);
    last.push_back({whole.start, middle, whole.vowel});
    syllables.push_back(rest);
  }
  return syllables;
}

// The pitch marks of a spoken word for pitch-synchronous overlap-add: one a period apart at each
// peak of its voiced parts (periods found by autocorrelation every 5 ms), one every 5 ms where it
// is unvoiced; with each mark the period there (0 where unvoiced).
struct PitchMarks {
  std::vector<int> at;
  std::vector<int> period;
};

constexpr int kHop = kRate / 200;

PitchMarks pitch_marks(const std::vector<float>& x) {
  const int n = static_cast<int>(x.size());
  const int window = kRate * 3 / 100, shortest = kRate / 300, longest = kRate / 60;
  float peak = 0;
  for (float s : x) peak = std::max(peak, std::fabs(s));
  std::vector<int> frame_period(static_cast<std::size_t>(n / kHop + 1), 0);
  for (std::size_t f = 0; f < frame_period.size(); ++f) {
    const int from = static_cast<int>(f) * kHop - window / 2;
    if (from < 0 || from + window + longest + 1 >= n) continue;
    double energy = 0;
    for (int i = 0; i < window; ++i) energy += x[from + i] * x[from + i];
    if (std::sqrt(energy / window) < 0.03 * peak) continue;
    std::vector<double> r(static_cast<std::size_t>(longest + 2), 0);
    double best = 0;
    for (int lag = shortest; lag <= longest + 1; ++lag) {
      double sum = 0, lagged = 0;
      for (int i = 0; i < window; ++i) sum += x[from + i] * x[from + i + lag], lagged += x[from + i + lag] * x[from + i + lag];
      r[lag] = sum / std::sqrt(energy * lagged + 1e-12);
      if (lag <= longest) best = std::max(best, r[lag]);
    }
    if (best < 0.6) continue;
    // The shortest lag nearly as good as the best: a period, not two.
    for (int lag = shortest + 1; lag < longest; ++lag)
      if (r[lag] > 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
        frame_period[f] = lag;
        break;
      }
  }
  auto period_at = [&](int t) { return frame_period[std::clamp(t / kHop, 0, static_cast<int>(frame_period.size()) - 1)]; };
  PitchMarks marks;
  int t = 0;
  while (t < n) {
    const int p = period_at(t);
    if (p == 0) {
      marks.at.push_back(t), marks.period.push_back(0);
      t += kHop;
      continue;
    }
    // The first mark of a voiced stretch on the period's largest peak; the next ones a period on,
    // moved to the largest peak within a quarter period.
    const bool first = marks.at.empty() || marks.period.back() == 0;
    const int from = first ? t : std::max(0, t - p / 4), to = std::min(n - 1, first ? t + p : t + p / 4);
    int m = from;
    for (int i = from; i <= to; ++i)
      if (x[i] > x[m]) m = i;
    if (!marks.at.empty() && m <= marks.at.back()) m = t;
    marks.at.push_back(m), marks.period.push_back(p);
    t = m + p;
  }
  return marks;
}

// One syllable sung: its consonants at their spoken length, its vowels stretched (or squeezed)
// to fill `note`, the voiced parts at the note's pitch, by pitch-synchronous overlap-add (the
// voice's formants stay where they are, so its vowels still sound as spoken). Where the
// consonants alone are longer than the note, everything is squeezed alike.
std::vector<float> sing_syllable(const SpokenWord& word, const PitchMarks& marks, const std::vector<Phone>& phones,
                                 const SungNote& note) {
  double consonants = 0, vowels = 0;
  for (const auto& p : phones) (p.vowel ? vowels : consonants) += p.end - p.start;
  double consonant_rate = 1, vowel_rate = vowels > 0 ? (note.seconds - consonants) / vowels : 1;
  if (vowels <= 0 || note.seconds - consonants < 0.3 * vowels)
    consonant_rate = vowel_rate = note.seconds / std::max(1e-3, consonants + vowels);
  // Each phone's place in the output and in the word, for mapping output time to spoken time.
  struct Span {
    double out_start, out_end, in_start, rate;
    bool vowel;
  };
  std::vector<Span> spans;
  double out = 0;
  for (const auto& p : phones) {
    const double rate = p.vowel ? vowel_rate : consonant_rate;
    spans.push_back({out, out + (p.end - p.start) * rate, p.start, rate, p.vowel});
    out += (p.end - p.start) * rate;
  }
  const int length = static_cast<int>(note.seconds * kRate);
  const int period = static_cast<int>(std::lround(kRate / note.hz));
  std::vector<double> sum(static_cast<std::size_t>(length), 0), weight(sum.size(), 0);
  const int n = static_cast<int>(word.samples.size());
  std::size_t k = 0, span = 0;
  for (int t = 0; t < length;) {
    const double seconds = static_cast<double>(t) / kRate;
    while (span + 1 < spans.size() && seconds >= spans[span].out_end) ++span;
    const Span& s = spans[span];
    const int source = static_cast<int>((s.in_start + (seconds - s.out_start) / s.rate) * kRate);
    while (k + 1 < marks.at.size() && std::abs(marks.at[k + 1] - source) <= std::abs(marks.at[k] - source)) ++k;
    // A vowel is sung on the note's period even where no period was found in it (its quiet
    // ends): grains a hop apart there would buzz at 200 Hz.
    const int mark = marks.at[k], voiced = marks.period[k] > 0 ? marks.period[k] : s.vowel ? period : 0;
    const int half = voiced > 0 ? voiced : kHop;
    for (int i = -half; i <= half; ++i) {
      if (mark + i < 0 || mark + i >= n || t + i < 0 || t + i >= length) continue;
      const double w = 0.5 + 0.5 * std::cos(M_PI * i / half);
      sum[static_cast<std::size_t>(t + i)] += w * word.samples[static_cast<std::size_t>(mark + i)];
      weight[static_cast<std::size_t>(t + i)] += w;
    }
    t += voiced > 0 ? period : kHop;
  }
  std::vector<float> sung(sum.size());
  for (std::size_t i = 0; i < sung.size(); ++i) {
    // A short fade in and a longer one out, so that no syllable starts or stops with a click.
    const double fade = std::min({1.0, static_cast<double>(i) / (0.005 * kRate),
                                  static_cast<double>(sung.size() - i) / (0.02 * kRate)});
    sung[i] = static_cast<float>(fade * (weight[i] > 0.1 ? sum[i] / weight[i] : sum[i]));
  }
  return sung;
}

// How many syllables festival's lexicon gives each word of each line: it is the CMU dictionary
// flite says the words with, so its syllables are the ones that must meet the notes.
std::vector<std::vector<int>> lexicon_syllables(const CourseSong& song, VoiceCache& cache) {
  ScratchFiles scratch;
  const fs::path script = scratch.add(cache.scratch(".scm"));
  const fs::path counts = scratch.add(cache.scratch(".txt"));
  std::vector<std::vector<std::string>> lines;
  {
    std::ofstream out(script);
    out << "(voice_" << kSyllableLexicon.name << ")\n(set! counts (fopen \"" << counts.string() << "\" \"w\"))\n";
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

// The voice track into `wav`, with its scratch files in `scratch`: each word said once by the
// flite voice `singer`, each of its syllables sung on its note where the note starts.
void sing_into(const CourseSong& song, const SongScore& score, const VoiceSettings& singer, VoiceCache& cache, ScratchFiles& scratch,
               const fs::path& wav) {
  const std::string where = song.file.string() + ": ";
  std::vector<float> track(static_cast<std::size_t>((score.lead_seconds + score.singing_seconds) * kRate), 0.0f);
  std::map<std::string, std::pair<SpokenWord, PitchMarks>> said;
  for (std::size_t i = 0; i < song.lines.size(); ++i) {
    std::vector<ScoredNote> phrase;
    for (const auto& n : score.notes)
      if (n.line == i) phrase.push_back(n);
    const auto words = sung_words(song.lines[i]);
    const auto notes = word_notes(score.syllables[i], phrase);
    for (std::size_t w = 0; w < words.size(); ++w) {
      auto found = said.find(words[w]);
      if (found == said.end()) {
        SpokenWord spoken = speak_word(words[w], singer, cache, scratch);
        PitchMarks marks = pitch_marks(spoken.samples);
        found = said.emplace(words[w], std::pair{std::move(spoken), std::move(marks)}).first;
      }
      const auto& [spoken, marks] = found->second;
      const auto syllables = syllable_phones(spoken.phones, notes[w].size());
      for (std::size_t s = 0; s < notes[w].size(); ++s) {
        const auto sung = sing_syllable(spoken, marks, syllables[s], notes[w][s]);
        const auto at = static_cast<std::size_t>(notes[w][s].start * kRate);
        for (std::size_t j = 0; j < sung.size() && at + j < track.size(); ++j) track[at + j] += sung[j];
      }
    }
  }
  const fs::path raw = scratch.add(cache.scratch(".f32"));
  {
    std::ofstream out(raw, std::ios::binary);
    out.write(reinterpret_cast<const char*>(track.data()), static_cast<std::streamsize>(track.size() * sizeof(float)));
  }
  cache.run_sox({"-t", "raw", "-e", "floating-point", "-b", "32", "-r", kSongRate, "-c", "1", raw.string(), "-b", "16",
                 wav.string(), "norm", "-3"});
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

SongScore score_song(const CourseSong& song, const VoiceSettings& /*singer*/, VoiceCache& cache) {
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

  score.syllables = lexicon_syllables(song, cache);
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
