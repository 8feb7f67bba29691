// song-check: sings each song of a course as the builder does and measures, with a pitch
// tracker on the voice alone, how much of the singing sounds the note the melody plays.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/course-build/course_error.hpp"
#include "tools/course-build/song_audio.hpp"
#include "tools/song-check/note_match.hpp"
#include "tools/song-check/pitch_tracker.hpp"

namespace fs = std::filesystem;
using namespace coursebuild;

namespace {

constexpr int kRate = 22050;

void usage() {
  std::cerr << "usage: song-check --course DIR --pictures DIR --cache DIR [--song N] [--voice WAV] [--min PERCENT]\n"
               "  sings each song's voice as course-build does and prints the share of voiced frames\n"
               "  on the played note (within a semitone).\n"
               "  --voice  measure this WAV (the voice alone, timed as in the song) in place of\n"
               "           singing; needs --song\n"
               "  --min    exit with status 1 when a song scores under PERCENT\n";
}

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

int main(int argc, char** argv) {
  fs::path course_dir, picture_dir, cache_dir, voice_wav;
  int only = 0;
  double min_percent = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage(), 2;
    const std::string value = argv[++i];
    if (arg == "--course") course_dir = value;
    else if (arg == "--pictures") picture_dir = value;
    else if (arg == "--cache") cache_dir = value;
    else if (arg == "--voice") voice_wav = value;
    else if (arg == "--song") only = std::stoi(value);
    else if (arg == "--min") min_percent = std::stod(value);
    else return usage(), 2;
  }
  if (course_dir.empty() || picture_dir.empty() || cache_dir.empty() || (!voice_wav.empty() && only == 0))
    return usage(), 2;
  try {
    const Course course = load_course(course_dir, picture_dir);
    VoiceCache cache(cache_dir, {});
    const songcheck::PitchTracker tracker(kRate);
    bool low = false;
    songcheck::NoteMatch all;
    for (const auto& song : course.songs) {
      if (only != 0 && song.number != only) continue;
      fs::path sung = voice_wav;
      if (sung.empty()) {
        sung = cache.scratch(".wav");
        sing_voice_track(song, course.song_voice, cache, sung);
      }
      const auto frames = tracker.track(decode(cache, sung));
      if (voice_wav.empty()) fs::remove(sung);
      const auto m = songcheck::match_notes(frames, score_song(song, course.song_voice, cache));
      all.voiced += m.voiced;
      all.on_note += m.on_note;
      std::printf("song %d  %-16s %5d voiced frames  %5.1f %% on the played note\n", song.number, song.title.c_str(),
                  m.voiced, 100 * m.share());
      low = low || 100 * m.share() < min_percent;
    }
    if (only == 0) std::printf("all songs               %5d voiced frames  %5.1f %% on the played note\n", all.voiced, 100 * all.share());
    return low ? 1 : 0;
  } catch (const CourseError& e) {
    std::cerr << "song-check: " << e.what() << "\n";
    return 1;
  }
}
