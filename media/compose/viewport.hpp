#pragma once

#include "media/geometry.hpp"

namespace media {

// How the stage sits on the output: scaled to fit, keeping its proportions, centred, with bars
// around it. Output coordinates are the renderer's pixels.
struct Viewport {
  double scale = 1;
  double x = 0;   // output pixel of the stage's left edge
  double y = 0;
  int stage_width = 0;
  int stage_height = 0;
  int output_width = 0;
  int output_height = 0;

  static Viewport fit(int stage_width, int stage_height, int output_width, int output_height);
  // The stage's rectangle on the output.
  Rect stage_rect() const { return {x, y, stage_width * scale, stage_height * scale}; }
  // From stage coordinates to output pixels, and back.
  Transform stage_to_output() const { return {scale, scale, x, y}; }
  Point to_stage(Point output) const { return stage_to_output().invert(output); }
  bool operator==(const Viewport&) const = default;
};

}  // namespace media
