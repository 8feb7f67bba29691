// Words levelled by loudness (EBU R128 integrated loudness), with their peaks held under a ceiling.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "tools/course-build/speech_level.hpp"

namespace {

using coursebuild::integrated_loudness;
using coursebuild::level_speech;
using coursebuild::sample_peak_db;
using coursebuild::SpeechLevel;

std::vector<std::int16_t> sine(double hz, double amplitude, double seconds, std::uint32_t rate) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate)));
  return out;
}

double db(double amplitude) { return 20.0 * std::log10(amplitude); }

TEST(SpeechLevel, MeasuresASineAsTheLoudnessStandardDoes) {
  // BS.1770's reference: a 997 Hz sine at full scale reads -3.01 LUFS, at any rate; a sound
  // shorter than one 400 ms block is measured as one block.
  struct Case {
    std::uint32_t rate;
    double amplitude, seconds;
  };
  for (const Case c : {Case{48000, 1.0, 2.0}, Case{22050, 0.1, 2.0}, Case{22050, 0.5, 0.25}, Case{16000, 0.05, 1.0}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, amplitude " + std::to_string(c.amplitude));
    EXPECT_NEAR(integrated_loudness(sine(997, c.amplitude, c.seconds, c.rate), c.rate), -3.01 + db(c.amplitude), 0.1);
  }
  // The gates: silence reads -70, and a long silence after a tone lowers its loudness only by the
  // blocks that straddle its end, not by an average over the silence (which would be 6 dB).
  EXPECT_EQ(integrated_loudness(std::vector<std::int16_t>(22050, 0), 22050), -70);
  auto tone = sine(997, 0.1, 1.0, 22050);
  const double alone = integrated_loudness(tone, 22050);
  tone.resize(tone.size() + 3 * 22050, 0);
  EXPECT_NEAR(integrated_loudness(tone, 22050), alone, 1.0);
}

TEST(SpeechLevel, BringsEverySoundToTheTargetWithItsPeaksUnderTheCeiling) {
  const SpeechLevel level;  // -20 LUFS, peaks under -1.5 dBFS
  auto spiky = sine(300, 0.02, 1.0, 22050);  // quiet, with sharp loud clicks a peak level would follow
  for (std::size_t at = 2000; at < spiky.size(); at += 5000)
    for (std::size_t k = 0; k < 20; ++k) spiky[at + k] = static_cast<std::int16_t>(k % 2 ? 30000 : -30000);
  struct Case {
    const char* what;
    std::vector<std::int16_t> in;
  };
  const std::vector<Case> cases = {
      {"quiet", sine(440, 0.01, 1.0, 22050)},
      {"loud", sine(440, 0.9, 1.0, 22050)},
      {"short", sine(1200, 0.05, 0.3, 22050)},
      {"peaks far above its loudness", spiky},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto out = level_speech(c.in, 22050, level);
    ASSERT_EQ(out.size(), c.in.size());
    EXPECT_NEAR(integrated_loudness(out, 22050), level.target_lufs, 0.1);
    EXPECT_LE(sample_peak_db(out), level.peak_ceiling_db + 0.01);
  }
  const std::vector<std::int16_t> silence(5000, 0);
  EXPECT_EQ(level_speech(silence, 22050, level), silence);
}

}  // namespace
