/*
 * Tables of shapes and points pin down two geometry queries: graphic_contains, which tells whether
 * a point hits what is drawn, and graphic_bounds, which gives the box around it. The helpers build
 * the ShapeGraphic values, and an outline is made by passing a filled shape through a second
 * helper. No stage or movie is opened, and nothing carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include "media/graphic.hpp"

namespace {

media::ShapeGraphic rect(double w, double h, double radius = 0) {
  media::ShapeGraphic s;
  s.kind = media::ShapeGraphic::Kind::Rect;
  s.width = w;
  s.height = h;
  s.radius = radius;
  s.fill = media::Color{};
  return s;
}

// The shape comes in by value, so the caller's own keeps its fill; with the fill cleared, a hit
// can come from the stroke alone.
media::ShapeGraphic outlined(media::ShapeGraphic s, double width) {
  s.fill.reset();
  s.stroke = media::Color{};
  s.stroke_width = width;
  return s;
}

media::ShapeGraphic polygon(std::vector<media::Point> pts, bool even_odd) {
  media::ShapeGraphic s;
  s.kind = media::ShapeGraphic::Kind::Polygon;
  s.points = std::move(pts);
  s.fill = media::Color{};
  s.even_odd = even_odd;
  return s;
}

}  // namespace

TEST(Graphics, PointsLieOnTheDrawnOutline) {
  // Changing the kind keeps the 100 by 50 box: centre (50, 25), half-axes 50 and 25. For (5, 5)
  // the sum is 0.81 + 0.64 = 1.45, over 1, so the box corner is outside.
  media::ShapeGraphic ellipse = rect(100, 50);
  ellipse.kind = media::ShapeGraphic::Kind::Ellipse;
  // A pentagram: its middle is wound twice, so the fill rule decides whether it is inside.
  std::vector<media::Point> star{{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  media::TextGraphic text;
  text.width = 80;
  text.height = 20;
  media::ImageGraphic image{"", 64, 32};
  media::ShapeGraphic nothing = rect(10, 10);
  nothing.fill.reset();

  struct Case {
    const char* what;
    media::Graphic g;
    media::Point p;
    bool inside;
  };
  // A stroke is centred on the edge: width 4 reaches 2 each way, so x = -1.5 hits and -2.5 misses.
  // With radius 20 the corner arc is centred on (20, 20): (2, 2) is about 25.5 away and cut off,
  // (8, 8) about 17 away and kept.
  const Case cases[] = {
      {"rect middle", rect(100, 50), {50, 25}, true},
      {"rect edge", rect(100, 50), {100, 50}, true},
      {"rect outside", rect(100, 50), {101, 25}, false},
      {"rounded corner cut off", rect(100, 50, 20), {2, 2}, false},
      {"rounded corner inside the arc", rect(100, 50, 20), {8, 8}, true},
      {"rounded side", rect(100, 50, 20), {0, 25}, true},
      {"ellipse middle", ellipse, {50, 25}, true},
      {"ellipse box corner", ellipse, {5, 5}, false},
      {"ellipse end", ellipse, {99, 25}, true},
      {"hollow rect middle", outlined(rect(100, 50), 4), {50, 25}, false},
      {"hollow rect on stroke inside", outlined(rect(100, 50), 4), {1.5, 25}, true},
      {"hollow rect on stroke outside", outlined(rect(100, 50), 4), {-1.5, 25}, true},
      {"hollow rect past the stroke", outlined(rect(100, 50), 4), {-2.5, 25}, false},
      {"filled and stroked: stroke counts", [] {
         // The stroke reaches 5 past each edge and its corner is square: (-4, -4) is about 5.7
         // from the corner itself, so a test by plain distance to the outline would miss it.
         auto s = rect(100, 50);
         s.stroke = media::Color{};
         s.stroke_width = 10;
         return s;
       }(), {-4, -4}, true},
      {"no fill and no stroke draws nothing", nothing, {5, 5}, false},
      {"star point nonzero", polygon(star, false), {50, 10}, true},
      {"star middle nonzero", polygon(star, false), {50, 50}, true},
      {"star middle even-odd", polygon(star, true), {50, 50}, false},
      {"star point even-odd", polygon(star, true), {50, 10}, true},
      {"outside the star", polygon(star, false), {5, 80}, false},
      {"star outline only", outlined(polygon(star, false), 2), {50, 1}, true},
      {"star outline not its fill", outlined(polygon(star, false), 2), {50, 10}, false},
      {"empty polygon", polygon({}, false), {0, 0}, false},
      {"text box", text, {79, 19}, true},
      {"past the text box", text, {81, 10}, false},
      {"picture box", image, {63, 31}, true},
      {"past the picture box", image, {30, 33}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(media::graphic_contains(c.g, c.p), c.inside) << c.what;
}

TEST(Graphics, BoundsHoldHalfTheStroke) {
  auto box = [](const media::Graphic& g) {
    auto r = media::graphic_bounds(g);
    return std::vector<double>{r.x, r.y, r.width, r.height};
  };
  EXPECT_EQ(box(rect(100, 50)), (std::vector<double>{0, 0, 100, 50}));
  EXPECT_EQ(box(outlined(rect(100, 50), 4)), (std::vector<double>{-2, -2, 104, 54}));
  // The points span x 10 to 30 and y 5 to 40, which gives a box at (10, 5) of 20 by 35.
  EXPECT_EQ(box(polygon({{10, 20}, {30, 5}, {15, 40}}, false)), (std::vector<double>{10, 5, 20, 35}));
  EXPECT_TRUE(media::graphic_bounds(polygon({}, false)).empty());
  media::ShapeGraphic no_width_stroke = rect(10, 10);
  no_width_stroke.stroke = media::Color{};
  EXPECT_EQ(box(no_width_stroke), (std::vector<double>{0, 0, 10, 10})) << "a stroke of width 0 adds nothing";
  EXPECT_EQ(box(media::TextGraphic{}), (std::vector<double>{0, 0, 100, 30}));
}
