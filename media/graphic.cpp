/*
 * Answers two questions about drawn content: which box it covers and whether a point hits it. Text
 * and pictures are hit anywhere in their box, while shapes are tested against their real fill and
 * stroke. A stroke reaches half its width to either side of the outline, and both answers take
 * that half width from the same helper, so box and hit test agree on it.
 */
#include "media/graphic.hpp"

#include <algorithm>
#include <cmath>

namespace media {

namespace {

Rect grown(Rect r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// Half the stroke width when the shape has a stroke, else 0: a stroke is centred on the outline.
double half_stroke(const ShapeGraphic& s) { return s.stroke && s.stroke_width > 0 ? s.stroke_width / 2 : 0; }

Rect polygon_box(const std::vector<Point>& pts) {
  // Starts empty, while a zero-size box is not, so each corner counts and a polygon without
  // corners keeps an empty box.
  Rect r;
  for (const Point& p : pts) r = r.united(Rect{p.x, p.y, 0, 0});
  return r;
}

// Inside a rectangle whose corners are rounded with radius r (clamped to the shorter half side).
bool in_rounded_rect(double x, double y, double w, double h, double r, Point p) {
  if (w < 0 || h < 0 || p.x < x || p.y < y || p.x > x + w || p.y > y + h) return false;
  // A negative radius becomes 0, and the cap keeps the corner centres below from crossing over.
  r = std::clamp(r, 0.0, std::min(w, h) / 2);
  if (r <= 0) return true;
  // The nearest point of the rectangle between the corner centres: in 100 x 50 with r 10, (2, 2)
  // gives (10, 10), and 64 + 64 > 100 is outside.
  double cx = std::clamp(p.x, x + r, x + w - r), cy = std::clamp(p.y, y + r, y + h - r);
  double dx = p.x - cx, dy = p.y - cy;
  return dx * dx + dy * dy <= r * r;
}

bool in_ellipse(double cx, double cy, double rx, double ry, Point p) {
  // With no radius left nothing is inside, so a stroke too thick for the ellipse leaves no hole.
  if (rx <= 0 || ry <= 0) return false;
  double dx = (p.x - cx) / rx, dy = (p.y - cy) / ry;
  return dx * dx + dy * dy <= 1;
}

double distance_to_segment(Point p, Point a, Point b) {
  double vx = b.x - a.x, vy = b.y - a.y;
  double len2 = vx * vx + vy * vy;
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
  double dx = p.x - (a.x + t * vx), dy = p.y - (a.y + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

bool in_polygon(const std::vector<Point>& pts, bool even_odd, Point p) {
  int winding = 0, crossings = 0;
  for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
    Point a = pts[i], b = pts[(i + 1) % n];
    // An edge owns its end with the smaller y but not the other, so a corner level with the point
    // isn't counted twice. Horizontal edges are neither up nor down, which keeps the division
    // below from being by zero.
    bool up = a.y <= p.y && b.y > p.y, down = b.y <= p.y && a.y > p.y;
    if (!up && !down) continue;
    double x_at = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
    if (x_at <= p.x) continue;  // count crossings to the right of the point
    ++crossings;
    winding += up ? 1 : -1;
  }
  // An area circled twice in the same direction has winding 2 and 2 crossings: inside by nonzero,
  // outside by even-odd.
  return even_odd ? (crossings % 2) == 1 : winding != 0;
}

bool on_polygon_outline(const std::vector<Point>& pts, double half, Point p) {
  for (std::size_t i = 0, n = pts.size(); i < n; ++i)
    if (distance_to_segment(p, pts[i], pts[(i + 1) % n]) <= half) return true;
  return false;
}

bool shape_contains(const ShapeGraphic& s, Point p) {
  const bool filled = s.fill.has_value();
  const double h = half_stroke(s);
  if (!filled && h <= 0) return false;  // draws nothing
  switch (s.kind) {
    case ShapeGraphic::Kind::Rect: {
      if (filled && in_rounded_rect(0, 0, s.width, s.height, s.radius, p)) return true;
      if (h <= 0) return false;
      // Sharp corners stay sharp outside (mitred); rounded ones grow by the half stroke.
      bool in_outer = in_rounded_rect(-h, -h, s.width + 2 * h, s.height + 2 * h, s.radius > 0 ? s.radius + h : 0, p);
      // A width of 10 with h 6 leaves -2 here, which is rejected: no hole, all stroke.
      bool in_inner = in_rounded_rect(h, h, s.width - 2 * h, s.height - 2 * h, s.radius - h, p);
      return in_outer && !in_inner;
    }
    case ShapeGraphic::Kind::Ellipse: {
      double rx = s.width / 2, ry = s.height / 2;
      if (filled && in_ellipse(rx, ry, rx, ry, p)) return true;
      if (h <= 0) return false;
      return in_ellipse(rx, ry, rx + h, ry + h, p) && !in_ellipse(rx, ry, rx - h, ry - h, p);
    }
    case ShapeGraphic::Kind::Polygon:
      if (s.points.empty()) return false;
      if (filled && in_polygon(s.points, s.even_odd, p)) return true;
      return h > 0 && on_polygon_outline(s.points, h, p);
  }
  return false;
}

}  // namespace

Rect graphic_bounds(const Graphic& g) {
  if (const auto* s = std::get_if<ShapeGraphic>(&g)) {
    Rect box = s->kind == ShapeGraphic::Kind::Polygon ? polygon_box(s->points) : Rect{0, 0, s->width, s->height};
    // An empty box must not grow: width -1 grown by 1 would become 1 and count as covered.
    return box.empty() ? box : grown(box, half_stroke(*s));
  }
  if (const auto* t = std::get_if<TextGraphic>(&g)) return {0, 0, t->width, t->height};
  const auto& i = std::get<ImageGraphic>(g);
  return {0, 0, i.width, i.height};
}

bool graphic_contains(const Graphic& g, Point p) {
  if (const auto* s = std::get_if<ShapeGraphic>(&g)) return shape_contains(*s, p);
  return graphic_bounds(g).contains(p);
}

}  // namespace media
