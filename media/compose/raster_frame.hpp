#pragma once

#include "media/geometry.hpp"

namespace media {

// Where a rasterisation lands: a box in the graphic's own coordinates, drawn at a pixel scale
// (screen pixels per unit) into a bitmap of width x height pixels that covers the box from
// its top left corner. Sizes are rounded up, so the bitmap may reach slightly past the box.
struct RasterFrame {
  Rect box;
  double sx = 1;
  double sy = 1;
  int width = 0;
  int height = 0;

  // Largest side of a bitmap; a bigger request is drawn at a lower resolution.
  static constexpr int kMaxSide = 4096;

  static RasterFrame of(const Rect& box, double sx, double sy);
  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace media
