#pragma once

#include <algorithm>
#include <cmath>

namespace media {

struct Point {
  double x = 0;
  double y = 0;
};

// An axis-aligned rectangle; empty() rectangles take part in no union or overlap.
struct Rect {
  double x = 0;
  double y = 0;
  double width = -1;
  double height = -1;

  bool empty() const { return width < 0 || height < 0; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool contains(Point p) const { return !empty() && p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom(); }
  bool overlaps(const Rect& o) const {
    return !empty() && !o.empty() && x <= o.right() && o.x <= right() && y <= o.bottom() && o.y <= bottom();
  }
  Rect united(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
};

// Scale then translate: the only transform a clip has (no rotation or skew).
struct Transform {
  double sx = 1, sy = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {p.x * sx + tx, p.y * sy + ty}; }
  Point invert(Point p) const { return {sx == 0 ? 0 : (p.x - tx) / sx, sy == 0 ? 0 : (p.y - ty) / sy}; }
  Rect apply(const Rect& r) const {
    if (r.empty()) return r;
    Point a = apply(Point{r.x, r.y}), b = apply(Point{r.right(), r.bottom()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  // this ∘ inner: first inner, then this.
  Transform then_inner(const Transform& inner) const {
    return {sx * inner.sx, sy * inner.sy, sx * inner.tx + tx, sy * inner.ty + ty};
  }
};

}  // namespace media
