// The sample course's preloader bar, drawn by both of the program's drawing paths at several
// percentages: the green bar never leaves its rounded track, and its length follows the
// percentage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "app/course_classes.hpp"
#include "media/clip.hpp"
#include "media/sdl/software_canvas.hpp"
#include "media/testing/driver.hpp"

namespace {

using Engine = media::sdl::SoftwareCanvas::Engine;

struct BarCase {
  int frame;
  Engine engine;
};
void PrintTo(const BarCase& c, std::ostream* os) {
  *os << "frame " << c.frame << (c.engine == Engine::Compositor ? " on the compositor" : " on the renderer");
}

// The bar's green (#90be6d); anti-aliased edge pixels blend towards the track and are not
// counted.
bool bar_green(std::uint32_t rgb) {
  const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  return std::abs(r - 0x90) <= 12 && std::abs(g - 0xbe) <= 12 && std::abs(b - 0x6d) <= 12;
}

// Whether a point lies inside a rectangle with round ends: within `radius` of the segment
// between the centres of the two end circles.
bool inside_rounded(double px, double py, double left, double top, double width, double height, double radius) {
  const double cx = std::clamp(px, left + radius, left + width - radius);
  const double cy = std::clamp(py, top + radius, top + height - radius);
  return std::hypot(px - cx, py - cy) <= radius;
}

class PreloaderBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(PreloaderBar, StaysInsideItsTrackAndFollowsThePercentage) {
  media::testing::Driver driver(COURSE_PACKAGE, course_app::register_course_classes);
  ASSERT_TRUE(driver.open(COURSE_LAUNCHER));
  media::Clip* preloader = driver.find("preloader");
  ASSERT_NE(preloader, nullptr);
  // The intro is never pumped in: the launcher stays on its preloader.
  preloader->show_frame(GetParam().frame);

  // The track is the preloader's first child: a rounded rectangle.
  ASSERT_FALSE(preloader->children().empty());
  const media::Clip& track = *preloader->children().front();
  const auto* shape = track.graphic() ? std::get_if<media::ShapeGraphic>(track.graphic()) : nullptr;
  ASSERT_NE(shape, nullptr);
  const media::Point origin = track.local_to_stage({0, 0});

  const int width = driver.stage().settings().width, height = driver.stage().settings().height;
  media::sdl::SoftwareCanvas canvas(width, height, driver.package(), driver.stage().log(), GetParam().engine);
  ASSERT_TRUE(canvas.ok());
  canvas.draw(driver.stage());

  int green = 0, outside = 0, rightmost = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!bar_green(canvas.pixel(x, y))) continue;
      ++green;
      rightmost = std::max(rightmost, x);
      if (!inside_rounded(x + 0.5, y + 0.5, origin.x, origin.y, shape->width, shape->height, shape->radius)) {
        if (outside++ < 5) ADD_FAILURE() << "green at " << x << "," << y << ", outside the track";
      }
    }
  ASSERT_GT(green, 0) << "the bar shows";
  EXPECT_EQ(outside, 0) << "of " << green << " green pixels";

  // The bar's right end, from its round start (the track's height less the outline on each
  // side) to the track's end less the outline: the percentage of the way between them.
  const double outline = shape->stroke_width;
  const double start = origin.x + shape->height - outline;
  const double end = origin.x + shape->width - outline;
  const double expected = start + (end - start) * GetParam().frame / 100.0;
  EXPECT_NEAR(rightmost + 1, expected, 2.5) << "the bar's end at frame " << GetParam().frame;
}

INSTANTIATE_TEST_SUITE_P(Frames, PreloaderBar,
                         ::testing::Values(BarCase{1, Engine::Compositor}, BarCase{2, Engine::Compositor},
                                           BarCase{7, Engine::Compositor}, BarCase{50, Engine::Compositor},
                                           BarCase{100, Engine::Compositor}, BarCase{1, Engine::Renderer},
                                           BarCase{50, Engine::Renderer}, BarCase{100, Engine::Renderer}));

}  // namespace
