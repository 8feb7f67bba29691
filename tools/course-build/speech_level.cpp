#include "tools/course-build/speech_level.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

#include "tools/course-build/speech_trim.hpp"

namespace coursebuild {

namespace {

constexpr double kAbsoluteGate = -70;  // LUFS
constexpr double kRelativeGate = -10;  // LU under the ungated mean
constexpr double kBlockSeconds = 0.4;
constexpr double kStepSeconds = 0.1;   // blocks overlap by 75 %
constexpr double kLimiterSeconds = 0.005;

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two stages of BS.1770's K-weighting, a high shelf and a high pass, for any sample rate
// (the standard gives coefficients for 48 kHz; these are its analogue filters put through the
// bilinear transform, which give exactly those at 48 kHz).
std::pair<Biquad, Biquad> k_weighting(double rate) {
  const double pi = std::numbers::pi;
  double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
  double k = std::tan(pi * f0 / rate);
  const double vh = std::pow(10.0, gain_db / 20.0), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  f0 = 38.13547087602444;
  q = 0.5003270373238773;
  k = std::tan(pi * f0 / rate);
  a0 = 1.0 + k / q + k * k;
  Biquad high_pass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  return {shelf, high_pass};
}

double block_loudness(double mean_square) { return -0.691 + 10.0 * std::log10(mean_square); }

}  // namespace

double integrated_loudness(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
  if (samples.empty() || rate == 0) return kAbsoluteGate;
  auto [shelf, high_pass] = k_weighting(rate);
  std::vector<double> power(samples.size() + 1, 0.0);  // running sum of the weighted squares
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double y = high_pass.run(shelf.run(samples[i] / 32768.0));
    power[i + 1] = power[i] + y * y;
  }
  const auto block = std::min(samples.size(), static_cast<std::size_t>(std::lround(kBlockSeconds * rate)));
  const auto step = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(kStepSeconds * rate)));
  std::vector<double> blocks;
  for (std::size_t start = 0; start + block <= samples.size(); start += step)
    blocks.push_back((power[start + block] - power[start]) / static_cast<double>(block));
  auto gated_mean = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double z : blocks)
      if (z > 0 && block_loudness(z) > gate) {
        sum += z;
        ++count;
      }
    return count ? sum / count : 0.0;
  };
  const double ungated = gated_mean(kAbsoluteGate);
  if (ungated <= 0) return kAbsoluteGate;
  const double gated = gated_mean(block_loudness(ungated) + kRelativeGate);
  return gated > 0 ? block_loudness(gated) : kAbsoluteGate;
}

double sample_peak_db(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak ? 20.0 * std::log10(peak / 32768.0) : -std::numeric_limits<double>::infinity();
}

std::vector<std::int16_t> level_speech(const std::vector<std::int16_t>& samples, std::uint32_t rate,
                                       const SpeechLevel& level) {
  const double loudness = integrated_loudness(samples, rate);
  if (loudness <= kAbsoluteGate) return samples;
  const double ceiling = 32768.0 * std::pow(10.0, level.peak_ceiling_db / 20.0);
  const std::size_t n = samples.size();
  const auto reach = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(kLimiterSeconds * rate)));
  std::vector<double> signal(samples.begin(), samples.end());
  double gain_db = level.target_lufs - loudness;
  std::vector<double> out(n);
  // The limiter lowers the loudness where it acts, so the gain is found again on what it leaves:
  // each round steps along the line through the last two (a secant), since a dB of gain gives
  // less than a dB of loudness once the peaks are held. A few rounds settle it within a tenth.
  constexpr int kRounds = 12;
  double last_gain_db = 0, last_reached = 0;
  for (int round = 0; round < kRounds; ++round) {
    const double gain = std::pow(10.0, gain_db / 20.0);
    // What each sample may be multiplied by and stay under the ceiling...
    std::vector<double> allowed(n);
    for (std::size_t i = 0; i < n; ++i) {
      const double a = std::abs(signal[i]) * gain;
      allowed[i] = a > ceiling ? ceiling / a : 1.0;
    }
    // ...held over 2 x reach around it (a sliding minimum), then smoothed over reach: every
    // sample of the average's window lies inside the minimum's, so no peak gets through, and
    // the gain moves over 5 ms instead of from one sample to the next (no clicks).
    std::vector<double> held(n);
    std::deque<std::size_t> window;
    for (std::size_t i = 0, j = 0; i < n; ++i) {
      const std::size_t hi = std::min(n - 1, i + reach);
      for (; j <= hi; ++j) {
        while (!window.empty() && allowed[window.back()] >= allowed[j]) window.pop_back();
        window.push_back(j);
      }
      while (window.front() + reach < i) window.pop_front();
      held[i] = allowed[window.front()];
    }
    const std::size_t half = reach / 2;
    std::vector<double> sums(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + held[i];
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t lo = i >= half ? i - half : 0, hi = std::min(n, i + half + 1);
      const double ride = std::min(1.0, (sums[hi] - sums[lo]) / static_cast<double>(hi - lo));
      out[i] = std::clamp(signal[i] * gain * ride, -ceiling, ceiling);
    }
    std::vector<std::int16_t> rounded(n);
    for (std::size_t i = 0; i < n; ++i) rounded[i] = static_cast<std::int16_t>(std::lround(out[i]));
    const double reached = integrated_loudness(rounded, rate);
    if (std::abs(reached - level.target_lufs) < 0.05 || round == kRounds - 1) return rounded;
    double slope = 1;  // dB of gain a LU of loudness takes
    if (round > 0 && std::abs(reached - last_reached) > 1e-6)
      slope = std::clamp((gain_db - last_gain_db) / (reached - last_reached), 1.0, 20.0);
    last_gain_db = gain_db;
    last_reached = reached;
    gain_db += (level.target_lufs - reached) * slope;
  }
  return samples;  // not reached
}

void level_speech_file(const std::filesystem::path& in, const std::filesystem::path& out, const SpeechLevel& level) {
  MonoWav wav = read_mono_wav(in);
  wav.samples = level_speech(wav.samples, wav.rate, level);
  write_mono_wav(out, wav);
}

}  // namespace coursebuild
