#pragma once

#include <vector>

namespace songcheck {

// The pitch heard in one short stretch of a sound.
struct PitchFrame {
  double seconds = 0;  // the middle of the stretch, from the start of the sound
  double hz = 0;       // the fundamental, 0 when the stretch is unvoiced or silent
};

// Finds the fundamental of a mono sound frame by frame with the YIN difference function: the
// first lag whose cumulative-mean-normalised difference dips under a threshold is the period.
// Frames much quieter than the loudest part, or with no clear period, count as unvoiced.
class PitchTracker {
 public:
  PitchTracker(int rate, double lowest_hz = 70, double highest_hz = 1100);

  std::vector<PitchFrame> track(const std::vector<float>& samples) const;

 private:
  double period_of(const float* frame) const;  // in samples, 0 when there is none

  int rate_;
  int min_lag_;
  int max_lag_;
  int window_;
  int hop_;
};

}  // namespace songcheck
