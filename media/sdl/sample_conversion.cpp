#include "media/sdl/sample_conversion.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace media::sdl {

namespace {

// Neighbours on each side weighed for a sample put between two.
constexpr int kTaps = 8;

// Weights of the neighbours k + 1 away on either side of the middle, at distances k + 0.5: a
// sinc under a Blackman window, scaled so a constant stays the same constant.
std::array<float, kTaps> halfband() {
  std::array<double, kTaps> w{};
  double sum = 0;
  for (int k = 0; k < kTaps; ++k) {
    const double t = k + 0.5;
    const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
    // The window spans the 2 * kTaps taps, centred on the middle.
    const double phase = std::numbers::pi * (t + kTaps) / kTaps;
    const double window = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2 * phase);
    w[static_cast<std::size_t>(k)] = sinc * window;
    sum += 2 * w[static_cast<std::size_t>(k)];
  }
  std::array<float, kTaps> out{};
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = static_cast<float>(w[k] / sum);
  return out;
}

std::int16_t clamp16(float v) {
  const long r = std::lround(v);
  return static_cast<std::int16_t>(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
}

}  // namespace

bool convert_samples(const std::vector<std::int16_t>& in, int in_rate, int in_channels, int out_rate,
                     int out_channels, std::vector<std::int16_t>& out) {
  if (in_rate <= 0 || (out_rate != in_rate && out_rate != 2 * in_rate)) return false;
  if (in_channels < 1 || in_channels > 2 || out_channels < 1 || out_channels > 2) return false;
  const std::size_t ic = static_cast<std::size_t>(in_channels), oc = static_cast<std::size_t>(out_channels);
  const std::size_t frames = in.size() / ic;
  // Each channel of the output as it reads from the input: a stereo pair heard as mono is its
  // mean; mono heard as stereo is the same on both sides. Padded with silence for the filter.
  const std::size_t sources = ic == oc ? oc : 1;
  std::vector<std::vector<float>> source(sources, std::vector<float>(frames + 2 * kTaps, 0.0f));
  for (std::size_t f = 0; f < frames; ++f) {
    if (ic == oc) {
      for (std::size_t c = 0; c < oc; ++c) source[c][f + kTaps] = in[f * ic + c];
    } else if (ic == 2) {
      source[0][f + kTaps] = (static_cast<float>(in[f * 2]) + static_cast<float>(in[f * 2 + 1])) * 0.5f;
    } else {
      source[0][f + kTaps] = in[f];
    }
  }
  const bool doubled = out_rate == 2 * in_rate;
  const std::size_t out_frames = doubled ? 2 * frames : frames;
  out.assign(out_frames * oc, 0);
  static const std::array<float, kTaps> weights = halfband();
  for (std::size_t s = 0; s < sources; ++s) {
    const float* x = source[s].data() + kTaps;
    for (std::size_t f = 0; f < frames; ++f) {
      const std::int16_t kept = clamp16(x[f]);
      float between = 0;
      if (doubled) {
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(f);
        for (int k = 0; k < kTaps; ++k) between += weights[static_cast<std::size_t>(k)] * (x[n - k] + x[n + 1 + k]);
      }
      const std::size_t at = (doubled ? 2 * f : f) * oc;
      // One source feeds both sides of a stereo output made from mono.
      for (std::size_t c = (sources == oc ? s : 0); c < (sources == oc ? s + 1 : oc); ++c) {
        out[at + c] = kept;
        if (doubled) out[at + oc + c] = clamp16(between);
      }
    }
  }
  return true;
}

}  // namespace media::sdl
