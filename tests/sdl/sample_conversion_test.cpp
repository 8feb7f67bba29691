#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "media/sdl/sample_conversion.hpp"

namespace {

// `frames` of a sine of `hz` at `rate`, the same on every channel.
std::vector<std::int16_t> sine(double hz, int rate, int channels, std::size_t frames, double amplitude = 12000) {
  std::vector<std::int16_t> s;
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      s.push_back(static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(f) / rate))));
  return s;
}

}  // namespace

TEST(SampleConversion, DoublingTheRateGivesTheSameToneOnEveryChannel) {
  struct Case {
    double hz;
    int in_channels, out_channels;
    double most_error;   // root mean square, as a share of the amplitude
  };
  // Speech lies well below 5 kHz; near the old Nyquist frequency (11 kHz) the filter rolls off.
  for (const Case& c : {Case{440, 1, 2, 0.002}, Case{1000, 1, 2, 0.002}, Case{5000, 1, 2, 0.01}, Case{1000, 2, 2, 0.002},
                        Case{1000, 2, 1, 0.002}, Case{1000, 1, 1, 0.002}}) {
    const std::size_t frames = 22050 / 4;
    std::vector<std::int16_t> out;
    ASSERT_TRUE(media::sdl::convert_samples(sine(c.hz, 22050, c.in_channels, frames), 22050, c.in_channels, 44100,
                                            c.out_channels, out));
    ASSERT_EQ(out.size(), 2 * frames * static_cast<std::size_t>(c.out_channels)) << c.hz;
    const auto ideal = sine(c.hz, 44100, c.out_channels, 2 * frames);
    double error = 0;
    std::size_t counted = 0;
    // The first and last few samples border the silence the sound starts and ends in.
    for (std::size_t i = 64 * 2; i + 64 * 2 < out.size(); ++i, ++counted) {
      const double d = static_cast<double>(out[i]) - ideal[i];
      error += d * d;
    }
    EXPECT_LT(std::sqrt(error / static_cast<double>(counted)) / 12000, c.most_error)
        << c.hz << " Hz, " << c.in_channels << " to " << c.out_channels << " channels";
    if (c.out_channels == 2) {
      for (std::size_t f = 0; f < out.size(); f += 2) ASSERT_EQ(out[f], out[f + 1]) << "frame " << f / 2;
    }
  }
}

TEST(SampleConversion, AtTheSameRateChannelsAreMappedAndSamplesKept) {
  const std::vector<std::int16_t> stereo = {100, 300, -32768, -32768, 32767, 32767, 0, 1000};
  std::vector<std::int16_t> out;
  ASSERT_TRUE(media::sdl::convert_samples(stereo, 44100, 2, 44100, 2, out));
  EXPECT_EQ(out, stereo);
  ASSERT_TRUE(media::sdl::convert_samples(stereo, 44100, 2, 44100, 1, out));
  EXPECT_EQ(out, (std::vector<std::int16_t>{200, -32768, 32767, 500})) << "a pair heard as mono is its mean";
  ASSERT_TRUE(media::sdl::convert_samples({5, -7}, 22050, 1, 22050, 2, out));
  EXPECT_EQ(out, (std::vector<std::int16_t>{5, 5, -7, -7}));
}

TEST(SampleConversion, LoudSoundsStayInRangeAndOtherRatesAreLeftToSdl) {
  // A full-scale square wave rings past full scale between its samples: clipped, not wrapped.
  std::vector<std::int16_t> square;
  for (int i = 0; i < 400; ++i) square.push_back((i / 10) % 2 ? 32767 : -32768);
  std::vector<std::int16_t> out;
  ASSERT_TRUE(media::sdl::convert_samples(square, 22050, 1, 44100, 1, out));
  // Between two high samples the filter rings past full scale: held at full scale, never
  // wrapped round to a loud negative click.
  int clipped = 0;
  for (std::size_t i = 20; i + 20 < square.size(); ++i) {
    const bool high_pair = (i / 10) % 2 == 1 && ((i + 1) / 10) % 2 == 1;
    if (!high_pair) continue;
    EXPECT_GT(out[2 * i + 1], 20000) << "between " << i << " and " << i + 1;
    clipped += out[2 * i + 1] == 32767;
  }
  EXPECT_GT(clipped, 0) << "the square wave never rang past full scale: the case tests nothing";

  out = {1, 2, 3};
  for (auto [in_rate, out_rate] : {std::pair{48000, 44100}, {22050, 66150}, {0, 0}, {44100, 22050}})
    EXPECT_FALSE(media::sdl::convert_samples(square, in_rate, 1, out_rate, 2, out)) << in_rate << " to " << out_rate;
  EXPECT_EQ(out, (std::vector<std::int16_t>{1, 2, 3})) << "left as it was";
  EXPECT_FALSE(media::sdl::convert_samples(square, 22050, 3, 44100, 2, out)) << "three channels";
}
