/*
 * Sizes a bitmap for a box at a given scale, lowering the scale when a side would exceed the cap.
 */
#include "media/compose/raster_frame.hpp"

#include <algorithm>
#include <cmath>

namespace media {

RasterFrame RasterFrame::of(const Rect& box, double sx, double sy) {
  RasterFrame f;
  f.box = box;
  if (box.empty() || !(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return f;
  // Subtracting 1e-6 stops rounding noise from adding a pixel: 100.0000001 gives 100, not 101.
  double w = std::ceil(box.width * sx - 1e-6), h = std::ceil(box.height * sy - 1e-6);
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  // Keep the proportions when a side has to be capped.
  double cap = std::max(w, h) > kMaxSide ? kMaxSide / std::max(w, h) : 1.0;
  // A request of 8192 x 2048 halves both scales and becomes 4096 x 1024.
  f.sx = sx * cap;
  f.sy = sy * cap;
  f.width = static_cast<int>(std::max(1.0, std::ceil(w * cap - 1e-6)));
  f.height = static_cast<int>(std::max(1.0, std::ceil(h * cap - 1e-6)));
  return f;
}

}  // namespace media
