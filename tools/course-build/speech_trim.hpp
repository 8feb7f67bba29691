#pragma once

#include <filesystem>

namespace coursebuild {

// How a spoken word is cut to length. A press must be heard at once, so the silence the speech
// engine puts before the voice goes; after the voice a short quiet stays so that a soft last
// consonant is not cut and the word does not end with a click.
struct SpeechTrim {
  double audible = 0.01;        // a sample at least this loud (of full scale, -40 dBFS) is voice
  double lead_seconds = 0.01;   // of the engine's own quiet kept before the first audible sample
  double tail_seconds = 0.12;   // kept after the last audible sample (silence is added if short)
};

// Writes `in` (a 16-bit PCM WAV, one channel) to `out` cut as `trim` says. A WAV with no
// audible sample is written whole. Throws CourseError naming the file when it is not such a WAV.
void trim_speech(const std::filesystem::path& in, const std::filesystem::path& out, const SpeechTrim& trim);

}  // namespace coursebuild
