// song-check: sings each song of a course as the builder does and measures, with a pitch
// tracker on the voice alone, how much of the singing sounds the note the melody plays; with
// --words, how well a recogniser follows the sung words against the same lines spoken.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/course-build/course_error.hpp"
#include "tools/course-build/song_audio.hpp"
#include "tools/song-check/note_match.hpp"
#include "tools/song-check/pitch_tracker.hpp"
#include "tools/song-check/words_check.hpp"

namespace fs = std::filesystem;
using namespace coursebuild;

namespace {

// Samples a second, shared by decode and the pitch tracker. The two must agree: a tracker told
// another rate would report every pitch and time off by the same factor.
constexpr int kRate = 22050;

void usage() {
  std::cerr << "usage: song-check --course DIR --pictures DIR --cache DIR [--song N] [--voice WAV] [--min PERCENT]\n"
               "       song-check --course DIR --pictures DIR --cache DIR --words [--song N] [--lines]\n"
               "                  [--min-ratio R]\n"
               "  sings each song's voice as course-build does and prints the share of voiced frames\n"
               "  on the played note (within a semitone).\n"
               "  --voice      measure this WAV (the voice alone, timed as in the song) in place of\n"
               "               singing; needs --song\n"
               "  --min        exit with status 1 when a song scores under PERCENT\n"
               "  --words      instead, recognise each sung line (cut from the song as built, and from\n"
               "               the voice alone) and the same line spoken by the course voice with\n"
               "               pocketsphinx's general US English model; print the word error rates\n"
               "  --lines      with --words, also print what was heard of each line\n"
               "  --min-ratio  with --words, exit with status 1 when a song's sung word accuracy is\n"
               "               under R times its spoken word accuracy\n";
}

// Takes a share, not a percentage: 0.125 gives " 12.5 %". The number is padded to five characters
// to keep the report's columns in line, and word error rates may go over 100.
std::string percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%5.1f %%", 100 * share);
  return text;
}

// The --words report: per song the word error rate of the song, of its voice alone and of the
// lines spoken, and the sung accuracy as a share of the spoken.
int check_words(const Course& course, VoiceCache& cache, int only, bool print_lines, double min_ratio) {
  // Checked before any singing, so a machine without the recogniser gets status 2 at once instead
  // of failing partway through a song.
  const songcheck::Recogniser recogniser;
  if (!recogniser.available()) {
    std::cerr << "song-check: pocketsphinx is not installed (apt-get install pocketsphinx pocketsphinx-en-us)\n";
    return 2;
  }
  bool low = false;
  songcheck::WordTally sung, alone, spoken;
  std::printf("word error rate        sung    voice alone  spoken    sung/spoken accuracy\n");
  for (const auto& song : course.songs) {
    if (only != 0 && song.number != only) continue;
    // Each song gets its own folder, since the recogniser's WAVs are named by number and would
    // otherwise mix with those of the song before. If measuring throws, remove_all is skipped, so
    // the log named in the recogniser's error message is not deleted here.
    const fs::path work = cache.scratch("-words");
    fs::create_directories(work);
    const auto words = songcheck::measure_song_words(course, song, cache, recogniser, work);
    fs::remove_all(work);
    std::printf("song %d %-16s %s  %s     %s   %4.2f\n", song.number, song.title.c_str(), percent(words.sung.rate()).c_str(),
                percent(words.voice_alone.rate()).c_str(), percent(words.spoken.rate()).c_str(), words.sung_to_spoken());
    if (print_lines)
      for (const auto& l : words.lines)
        std::printf("    said:   %s\n    sung:   %s\n    alone:  %s\n    spoken: %s\n", l.said.c_str(), l.sung.c_str(),
                    l.voice_alone.c_str(), l.spoken.c_str());
    // Errors and words are added up rather than the rates averaged, so long songs weigh more: 2
    // errors in 10 words and 10 in 90 make 12 in 100, or 12 %, not the 15.6 % that the mean of the
    // two rates would give.
    for (auto [all, one] : {std::pair{&sung, &words.sung}, {&alone, &words.voice_alone}, {&spoken, &words.spoken}}) {
      all->errors += one->errors;
      all->words += one->words;
    }
    // The ratio is 0 or more, so the default minimum of -1 never marks a song as low. One low song
    // is enough for status 1, and the rest are still measured and printed.
    low = low || words.sung_to_spoken() < min_ratio;
  }
  if (only == 0) {
    // Computed from the pooled tallies, not from the songs' own ratios: 30 % errors sung and 10 %
    // spoken give 0.70 / 0.90, about 0.78. It is 0 when no spoken accuracy is left to divide by.
    const double ratio = spoken.accuracy() > 0 ? sung.accuracy() / spoken.accuracy() : 0.0;
    std::printf("all songs               %s  %s     %s   %4.2f\n", percent(sung.rate()).c_str(), percent(alone.rate()).c_str(),
                percent(spoken.rate()).c_str(), ratio);
  }
  return low ? 1 : 0;
}

// Has sox convert the sound to one channel of headerless 32-bit floats at kRate, then reads them
// in one go. With no header the file size gives the sample count: 88200 bytes are 22050 samples,
// one second. The bytes are read as this machine's own floats, and the scratch file is removed
// once read.
std::vector<float> decode(VoiceCache& cache, const fs::path& sound) {
  const fs::path raw = cache.scratch(".f32");
  cache.run_sox({sound.string(), "-t", "raw", "-e", "floating-point", "-b", "32", "-r", std::to_string(kRate), "-c",
                 "1", raw.string()});
  std::ifstream in(raw, std::ios::binary);
  std::vector<float> samples(fs::file_size(raw) / sizeof(float));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  in.close();
  fs::remove(raw);
  return samples;
}

}  // namespace

// Collects the options, loads the course, then either hands over to check_words or scores each
// chosen song by pitch. In the pitch check a voice track is sung or given, decoded to samples,
// tracked into frames and matched with the song's notes. Status 2 means wrong usage or no
// recogniser, 1 a song under the minimum or a CourseError, and 0 the rest.
int main(int argc, char** argv) {
  fs::path course_dir, picture_dir, cache_dir, voice_wav;
  int only = 0;
  double min_percent = -1, min_ratio = -1;
  bool words = false, print_lines = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // These two stand alone and must be handled before the code below, which takes the next
    // argument as the option's value.
    if (arg == "--words" || arg == "--lines") {
      (arg == "--words" ? words : print_lines) = true;
      continue;
    }
    if (i + 1 >= argc) return usage(), 2;
    const std::string value = argv[++i];
    if (arg == "--course") course_dir = value;
    else if (arg == "--pictures") picture_dir = value;
    else if (arg == "--cache") cache_dir = value;
    else if (arg == "--voice") voice_wav = value;
    else if (arg == "--song") only = std::stoi(value);
    else if (arg == "--min") min_percent = std::stod(value);
    else if (arg == "--min-ratio") min_ratio = std::stod(value);
    else return usage(), 2;
  }
  // A given voice can be compared with one song only, hence the need for --song. Zero stands for
  // all songs, here and in the loops.
  if (course_dir.empty() || picture_dir.empty() || cache_dir.empty() || (!voice_wav.empty() && only == 0))
    return usage(), 2;
  try {
    const Course course = load_course(course_dir, picture_dir);
    VoiceCache cache(cache_dir, {});
    if (words) return check_words(course, cache, only, print_lines, min_ratio);
    // Down to 55 Hz: the voice sings two octaves under the melody, C2 (65 Hz) at the lowest.
    const songcheck::PitchTracker tracker(kRate, 55);
    bool low = false;
    songcheck::NoteMatch all;
    for (const auto& song : course.songs) {
      if (only != 0 && song.number != only) continue;
      fs::path sung = voice_wav;
      // A song is sung into a scratch file only when no voice was given. The same test guards the
      // removal further down, so the user's own WAV is never deleted.
      if (sung.empty()) {
        sung = cache.scratch(".wav");
        sing_voice_track(song, course.song_voice, cache, sung);
      }
      const auto frames = tracker.track(decode(cache, sung));
      if (voice_wav.empty()) fs::remove(sung);
      // Frames and notes are matched by seconds from the start, so a given voice must keep the
      // song's timing, including any lead-in.
      const auto m = songcheck::match_notes(frames, score_song(song, course.song_voice, cache));
      // Frames are pooled over the songs, so the final share is weighted by how much voiced sound
      // each song has.
      all.voiced += m.voiced;
      all.on_note += m.on_note;
      std::printf("song %d  %-16s %5d voiced frames  %5.1f %% on the played note\n", song.number, song.title.c_str(),
                  m.voiced, 100 * m.share());
      // A song with no voiced frames has share 0 and so fails any positive minimum; the default of
      // -1 lets every song pass.
      low = low || 100 * m.share() < min_percent;
    }
    if (only == 0) std::printf("all songs               %5d voiced frames  %5.1f %% on the played note\n", all.voiced, 100 * all.share());
    return low ? 1 : 0;
  } catch (const CourseError& e) {
    std::cerr << "song-check: " << e.what() << "\n";
    return 1;
  }
}
