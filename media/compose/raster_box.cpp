/*
 * Finds the area that a shape or a set of line segments paints, as the union of its parts widened
 * for the stroke and for smoothed edges.
 */
#include "media/compose/raster_box.hpp"

#include <algorithm>
#include <cmath>

namespace media {

namespace {
Rect polygon_box(const ShapeGraphic& s) {
  Rect r;
  for (const auto& p : s.points) r = r.united(Rect{p.x, p.y, 0, 0});
  return r;
}
}  // namespace

Rect shape_raster_box(const ShapeGraphic& s) {
  Rect box = s.kind == ShapeGraphic::Kind::Polygon ? polygon_box(s) : Rect{0, 0, s.width, s.height};
  // Returned before growing, since the margin would give an empty shape a size.
  if (box.empty()) return box;
  double grow = s.stroke ? std::max(0.0, s.stroke_width) / 2 : 0.0;
  // One more unit on each side keeps the anti-aliased edge inside the bitmap.
  grow += 1;
  return {box.x - grow, box.y - grow, box.width + 2 * grow, box.height + 2 * grow};
}

Rect lines_raster_box(const std::vector<Drawing::Segment>& segments) {
  Rect box;
  for (const auto& s : segments) {
    // Thickness below 1 counts as 1: a hairline grows by 1.5 on each side, a thickness of 4 by 3.
    double half = std::max(s.thickness, 1.0) / 2 + 1;
    Rect seg{std::min(s.from.x, s.to.x) - half, std::min(s.from.y, s.to.y) - half,
             std::abs(s.to.x - s.from.x) + 2 * half, std::abs(s.to.y - s.from.y) + 2 * half};
    box = box.united(seg);
  }
  return box;
}

}  // namespace media
