#include "media/compose/nine_slice.hpp"

#include <algorithm>
#include <cmath>

#include "media/compose/raster_box.hpp"

namespace media {

namespace {

// The run of whole pixels [first, end) along one side whose pixels repeat: those lying wholly
// between `margin` units in from either end of a side `length` long, in a raster whose first
// pixel starts at `origin` units. One pixel more is kept at each end, so no pixel that the
// anti-aliasing of a corner reaches into repeats.
struct Run {
  int first = 0;
  int end = 0;
};
Run repeating_run(double origin, double length, double margin, double scale) {
  const double from = (margin - origin) * scale, to = (length - margin - origin) * scale;
  return {static_cast<int>(std::ceil(from - 1e-9)) + 1, static_cast<int>(std::floor(to + 1e-9)) - 1};
}

}  // namespace

std::optional<NineSlice> NineSlice::of(const ShapeGraphic& shape, double sx, double sy) {
  if (shape.kind != ShapeGraphic::Kind::Rect || !(shape.width > 0) || !(shape.height > 0)) return std::nullopt;
  if (!shape.fill && !(shape.stroke && shape.stroke_width > 0)) return std::nullopt;
  NineSlice s;
  const Rect box = shape_raster_box(shape);
  s.whole = RasterFrame::of(box, sx, sy);
  // A capped raster is drawn at a lower scale than asked: left to the whole path.
  if (s.whole.empty() || s.whole.sx != sx || s.whole.sy != sy) return std::nullopt;
  if (static_cast<long long>(s.whole.width) * s.whole.height < kMinPixels) return std::nullopt;
  // What is not straight: the corner's arc, or the round join of a square corner's stroke.
  const double radius = std::clamp(shape.radius, 0.0, std::min(shape.width, shape.height) / 2);
  const double half_stroke = shape.stroke && shape.stroke_width > 0 ? shape.stroke_width / 2 : 0.0;
  const double margin = std::max(radius, half_stroke);
  const Run across = repeating_run(box.x, shape.width, margin, sx);
  const Run down = repeating_run(box.y, shape.height, margin, sy);
  // Fewer than two columns (or rows) to repeat: nothing is cut that way, as across a pill.
  const bool cut_across = across.end - across.first >= 2, cut_down = down.end - down.first >= 2;
  if (!cut_across && !cut_down) return std::nullopt;
  s.left = cut_across ? across.first : s.whole.width;
  s.top = cut_down ? down.first : s.whole.height;
  s.cut_x = cut_across ? across.end - across.first - 1 : 0;
  s.cut_y = cut_down ? down.end - down.first - 1 : 0;
  // Worth it only when the small raster is well under half the whole one.
  const long long small = static_cast<long long>(s.whole.width - s.cut_x) * (s.whole.height - s.cut_y);
  if (2 * small > static_cast<long long>(s.whole.width) * s.whole.height) return std::nullopt;
  return s;
}

ShapeGraphic NineSlice::small_shape(const ShapeGraphic& shape) const {
  ShapeGraphic small = shape;
  small.width = shape.width - cut_x / whole.sx;
  small.height = shape.height - cut_y / whole.sy;
  // The corners keep their radius: clamped to half the shorter side, it would otherwise shrink.
  small.radius = std::clamp(shape.radius, 0.0, std::min(shape.width, shape.height) / 2);
  return small;
}

RasterFrame NineSlice::small_frame(const ShapeGraphic& shape) const {
  RasterFrame f = whole;
  f.box = shape_raster_box(small_shape(shape));
  // Set, not computed again: a rounding of the smaller box must not move the far corners.
  f.width = whole.width - cut_x;
  f.height = whole.height - cut_y;
  return f;
}

std::string NineSlice::key() const {
  return "|9:" + std::to_string(whole.width) + "x" + std::to_string(whole.height) + "," + std::to_string(left) + "," +
         std::to_string(top) + "," + std::to_string(cut_x) + "," + std::to_string(cut_y);
}

std::array<NineSlice::Piece, 9> NineSlice::pieces() const {
  const int small_w = whole.width - cut_x, small_h = whole.height - cut_y;
  // Per side: the source run and the place run of its three parts.
  struct Span {
    int from, size, to, length;
  };
  // A side that is not cut is all first part: its repeated and last parts are empty.
  auto spans = [](int first, int cut, int small) {
    const int strip = first < small ? 1 : 0;
    const int rest = small - first - strip;
    return std::array<Span, 3>{Span{0, first, 0, first}, Span{first, strip, first, strip * (cut + 1)},
                               Span{first + strip, rest, first + strip + cut, rest}};
  };
  const auto cols = spans(left, cut_x, small_w), rows = spans(top, cut_y, small_h);
  std::array<Piece, 9> out;
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 3; ++c)
      out[r * 3 + c] = {PixelRect{cols[c].from, rows[r].from, cols[c].size, rows[r].size},
                        PixelRect{cols[c].to, rows[r].to, cols[c].length, rows[r].length}};
  return out;
}

}  // namespace media
