#include "tools/song-check/pitch_tracker.hpp"

#include <algorithm>
#include <cmath>

namespace songcheck {

namespace {

// YIN's threshold on the normalised difference: under it a lag is taken as the period.
constexpr double kPeriodicThreshold = 0.15;
// A frame more than this far under the loudest frame is taken as silence (breath, fade, noise).
constexpr double kQuietDb = 35;

}  // namespace

PitchTracker::PitchTracker(int rate, double lowest_hz, double highest_hz)
    : rate_(rate),
      min_lag_(std::max(2, static_cast<int>(rate / highest_hz))),
      max_lag_(static_cast<int>(std::ceil(rate / lowest_hz))),
      window_(max_lag_ + 1),
      hop_(std::max(1, rate / 100)) {}

double PitchTracker::period_of(const float* frame) const {
  // d'(tau) = d(tau) * tau / sum(d(1..tau)), with d the squared difference over one window.
  std::vector<double> norm(static_cast<std::size_t>(max_lag_) + 2, 1.0);
  double running = 0;
  for (int lag = 1; lag <= max_lag_ + 1; ++lag) {
    double d = 0;
    for (int j = 0; j < window_; ++j) {
      const double diff = static_cast<double>(frame[j]) - frame[j + lag];
      d += diff * diff;
    }
    running += d;
    norm[static_cast<std::size_t>(lag)] = running > 0 ? d * lag / running : 1.0;
  }
  for (int lag = min_lag_; lag <= max_lag_; ++lag) {
    const auto i = static_cast<std::size_t>(lag);
    if (norm[i] >= kPeriodicThreshold) continue;
    while (lag < max_lag_ && norm[static_cast<std::size_t>(lag) + 1] < norm[static_cast<std::size_t>(lag)]) ++lag;
    // A parabola through the dip and its neighbours places the period between samples.
    const auto k = static_cast<std::size_t>(lag);
    const double a = norm[k - 1], b = norm[k], c = norm[k + 1];
    const double bend = a - 2 * b + c;
    const double shift = bend > 0 ? 0.5 * (a - c) / bend : 0.0;
    return lag + std::clamp(shift, -0.5, 0.5);
  }
  return 0;
}

std::vector<PitchFrame> PitchTracker::track(const std::vector<float>& samples) const {
  std::vector<PitchFrame> frames;
  const std::size_t span = static_cast<std::size_t>(window_ + max_lag_ + 2);
  if (samples.size() < span) return frames;
  std::vector<double> levels;
  for (std::size_t start = 0; start + span <= samples.size(); start += static_cast<std::size_t>(hop_)) {
    double energy = 0;
    for (std::size_t j = 0; j < static_cast<std::size_t>(window_); ++j) energy += samples[start + j] * samples[start + j];
    levels.push_back(10 * std::log10(energy / window_ + 1e-12));
    PitchFrame f;
    f.seconds = (static_cast<double>(start) + window_ / 2.0) / rate_;
    const double period = period_of(&samples[start]);
    f.hz = period > 0 ? rate_ / period : 0;
    frames.push_back(f);
  }
  const double loudest = *std::max_element(levels.begin(), levels.end());
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (levels[i] < loudest - kQuietDb) frames[i].hz = 0;
  return frames;
}

}  // namespace songcheck
