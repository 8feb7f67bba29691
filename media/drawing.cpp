/*
 * Records pen strokes as styled segments: the move and line calls share one pen position, a
 * segment keeps the style current when it was drawn, and the bounds unite the segments' boxes.
 */
#include "media/drawing.hpp"

#include <algorithm>
#include <cmath>

namespace media {

void Drawing::clear() {
  // As on a fresh layer: no segments, no line style, the pen at the origin.
  segments_.clear();
  pen_ = {};
  thickness_ = 0;
  color_ = {};
  styled_ = false;
}

void Drawing::line_style(double thickness, std::uint32_t rgb, double alpha) {
  thickness_ = std::isfinite(thickness) ? std::max(0.0, thickness) : 0.0;
  color_ = Color::from_rgb(rgb, alpha);
  styled_ = true;
}

void Drawing::move_to(double x, double y) { pen_ = {x, y}; }

void Drawing::line_to(double x, double y) {
  Point to{x, y};
  // Before a line style is set the pen still moves, but nothing is recorded.
  if (styled_) segments_.push_back({pen_, to, thickness_, color_});
  pen_ = to;
}

Rect Drawing::bounds() const {
  Rect r;
  for (const auto& s : segments_) {
    double h = s.thickness / 2;
    // Half the thickness goes on each side: (0, 0) to (10, 0) at thickness 2 gives x -1, y -1,
    // width 12, height 2.
    double l = std::min(s.from.x, s.to.x) - h, t = std::min(s.from.y, s.to.y) - h;
    Rect box{l, t, std::abs(s.to.x - s.from.x) + 2 * h, std::abs(s.to.y - s.from.y) + 2 * h};
    r = r.united(box);
  }
  return r;
}

}  // namespace media
