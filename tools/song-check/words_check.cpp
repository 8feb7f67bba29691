/*
 * Prepares three recordings of each line of a song, from the song with music, the voice alone and
 * the spoken line, and tallies what the recogniser hears in each. All the WAVs are written first
 * and recognised in one call, and the results are then sorted back by their numbers. Both cuts use
 * the song's line times, so the voice track must run in step with the song.
 */
#include "tools/song-check/words_check.hpp"

#include <sstream>

#include "tools/course-build/song_audio.hpp"

namespace songcheck {

namespace fs = std::filesystem;
using namespace coursebuild;

namespace {

constexpr const char* kMargin = "0.3";  // seconds of silence either side of each line

std::string seconds_text(double s) {
  std::ostringstream out;
  out.precision(3);
  out << std::fixed << s;
  return out.str();
}

// `sound` (or its stretch from `start`, `length` seconds long) as the recogniser's 16 kHz WAV.
void recogniser_wav(VoiceCache& cache, const fs::path& sound, const fs::path& wav, double start = 0,
                    double length = 0) {
  std::vector<std::string> args{sound.string(), "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer",
                                wav.string()};
  // Sox applies effects in order. The trim has to come before the pad, or the added silence would
  // shift the stretch that is cut. A length of 0 keeps the whole sound.
  if (length > 0) args.insert(args.end(), {"trim", seconds_text(start), seconds_text(length)});
  args.insert(args.end(), {"pad", kMargin, kMargin});
  cache.run_sox(args);
}

}  // namespace

SongWords measure_song_words(const Course& course, const CourseSong& song, VoiceCache& cache,
                             const Recogniser& recogniser, const fs::path& work) {
  const SongAudio audio = make_song_audio(song, course.song_voice, cache);
  // The name is not a number, so it can't clash with the numbered WAVs made below.
  const fs::path voice = work / "voice.wav";
  sing_voice_track(song, course.song_voice, cache, voice);

  const std::size_t n = song.lines.size();
  // Line i takes numbers 3i, 3i + 1 and 3i + 2, so the line at index 2 becomes 6.wav, 7.wav and
  // 8.wav; the second loop reads the results by the same rule.
  for (std::size_t i = 0; i < n; ++i) {
    const double start = audio.line_starts[i];
    recogniser_wav(cache, audio.mp3, work / (std::to_string(3 * i) + ".wav"), start, audio.line_seconds);
    recogniser_wav(cache, voice, work / (std::to_string(3 * i + 1) + ".wav"), start, audio.line_seconds);
    recogniser_wav(cache, cache.speech(song.lines[i], course.voice), work / (std::to_string(3 * i + 2) + ".wav"));
  }
  const auto heard = recogniser.recognise(work, 3 * n);

  SongWords words;
  for (std::size_t i = 0; i < n; ++i) {
    const HeardLine line{song.lines[i], heard[3 * i], heard[3 * i + 1], heard[3 * i + 2]};
    words.sung.add(line.said, line.sung);
    words.voice_alone.add(line.said, line.voice_alone);
    words.spoken.add(line.said, line.spoken);
    words.lines.push_back(line);
  }
  return words;
}

}  // namespace songcheck
