/*
 * Whole-pixel rectangle arithmetic, with right and bottom edges exclusive. A width or height of
 * zero or less means empty, and the operations that combine rectangles test for that.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "media/geometry.hpp"

namespace media {

// A rectangle of whole output pixels, [x, x + w) x [y, y + h).
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  bool empty() const { return w <= 0 || h <= 0; }
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  // Multiplied in 64 bits: 100000 x 100000 is beyond a 32-bit int.
  std::int64_t area() const { return empty() ? 0 : std::int64_t{w} * h; }
  bool contains(const PixelRect& o) const {
    // An empty rectangle counts as contained in nothing.
    return !o.empty() && o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
  }
  bool overlaps(const PixelRect& o) const {
    // Strict comparisons, so neighbours sharing an edge don't overlap: [0, 10) and [10, 20) have
    // no pixel in common.
    return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
  PixelRect intersected(const PixelRect& o) const {
    int l = std::max(x, o.x), t = std::max(y, o.y);
    int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
  }
  PixelRect united(const PixelRect& o) const {
    // An empty side is skipped, or its position would stretch the result.
    if (empty()) return o;
    if (o.empty()) return *this;
    int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  // Compares the fields, so two empty rectangles at different places are unequal.
  bool operator==(const PixelRect&) const = default;

  // The pixels a rectangle touches: its edges rounded outwards.
  static PixelRect around(const Rect& r) {
    if (r.empty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
        !std::isfinite(r.height))
      return {};
    // Far-off coordinates are clamped before they become ints.
    auto clamp = [](double v) { return std::clamp(v, -1e8, 1e8); };
    const double l = std::floor(clamp(r.x)), t = std::floor(clamp(r.y));
    // Edges are rounded, not the size: x 2.3 and width 4.1 end at 6.4, giving pixels 2 up to 7, a
    // width of 5.
    const double rr = std::ceil(clamp(r.right())), b = std::ceil(clamp(r.bottom()));
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr - l), static_cast<int>(b - t)};
  }
};

}  // namespace media
