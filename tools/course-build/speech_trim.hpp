#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace coursebuild {

// How a spoken word is cut to length. A press must be heard at once, so the silence the speech
// engine puts before the voice goes; after the voice a short quiet stays so that a soft last
// consonant is not cut, and it fades out to nothing: a word that stops dead is heard with an
// extra syllable after it ("paper huh"), by children and by recognisers alike.
struct SpeechTrim {
  double audible = 0.01;        // a sample at least this loud (of full scale, -40 dBFS) is voice
  double lead_seconds = 0.01;   // of the engine's own quiet kept before the first audible sample
  double tail_seconds = 0.12;   // kept after the last audible sample (silence is added if short)
  double fade_seconds = 0.08;   // the end of what is kept falls linearly to silence over this
};

// The samples of a 16-bit PCM WAV of one channel.
struct MonoWav {
  std::uint32_t rate = 0;
  std::vector<std::int16_t> samples;
};

// Throws CourseError naming the file when it is not such a WAV.
MonoWav read_mono_wav(const std::filesystem::path& file);
void write_mono_wav(const std::filesystem::path& file, const MonoWav& wav);

// Writes `in` (a 16-bit PCM WAV, one channel) to `out` cut and faded as `trim` says. A WAV with
// no audible sample is written whole. Throws CourseError naming the file when it is not such a WAV.
void trim_speech(const std::filesystem::path& in, const std::filesystem::path& out, const SpeechTrim& trim);

}  // namespace coursebuild
