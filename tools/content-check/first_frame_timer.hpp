#pragma once

#include <memory>

#include "media/content_package.hpp"
#include "media/movie.hpp"

namespace content_check {

// How long the player takes to show a movie's first frame, measured with its own code: the
// root built on a stage of the program's behaviour classes (sounds silent, other movies not
// loaded), then drawn once by the compositor with every raster made afresh, at full HD.
class FirstFrameTimer {
 public:
  // The output the course is measured at; a stage of another shape is fitted into it.
  static constexpr int kOutputWidth = 1920;
  static constexpr int kOutputHeight = 1080;

  explicit FirstFrameTimer(const media::ContentPackage& package) : package_(package) {}

  // Milliseconds from the empty stage to the first frame drawn, with the stage settings the
  // movie shows under (the launcher's).
  double milliseconds(const std::shared_ptr<const media::Movie>& movie, const media::StageSettings& stage);

 private:
  const media::ContentPackage& package_;
  // The first drawing of a run also opens the fonts and starts the libraries: that is paid
  // once, before the first movie is timed.
  bool warmed_ = false;
};

}  // namespace content_check
