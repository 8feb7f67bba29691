#include <gtest/gtest.h>

#include <string>

#include "media/clip.hpp"
#include "media/sdl/software_canvas.hpp"
#include "media/stage.hpp"
#include "media/testing/driver.hpp"
#include "media/tween_engine.hpp"

// Both ways of drawing (the compositor, and the GL window's scene renderer here on SDL's software
// renderer): a clip that a scale tween brought to rest is drawn at its exact scale, the same
// pixels as a screen drawn afresh. A raster made while the tween passed through the end scale's
// step, a little off it, would be resampled or placed by its own rounding: the Start button at
// the end of the intro had a ring a pixel wide, its text a pixel off.
namespace {

using media::sdl::SoftwareCanvas;

struct Case {
  const char* clip;
  double from;   // scale the tween starts at
  double to;
};

class StillAfterTween : public ::testing::TestWithParam<SoftwareCanvas::Engine> {};

TEST_P(StillAfterTween, AClipAtRestIsDrawnAsIfDrawnAfresh) {
  const Case cases[] = {
      {"picture", 0.9, 1.0},   // an SVG picture growing in
      {"label", 1.05, 1.0},    // a text shrinking back, as an elastic ease ends
      {"picture", 0.5, 1.5},   // over many steps, to a scale other than 1
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.clip) + " from " + std::to_string(k.from) + " to " + std::to_string(k.to));
    media::testing::Driver driver{std::string(COURSE_FIXTURES) + "/sdl/render"};
    media::Clip* root = driver.open("main");
    ASSERT_NE(root, nullptr);
    SoftwareCanvas kept(400, 300, driver.package(), driver.stage().log(), GetParam());
    ASSERT_TRUE(kept.ok());
    auto clip = root->child_ptr(k.clip);
    ASSERT_NE(clip, nullptr);
    clip->set_scale_x(k.from);
    clip->set_scale_y(k.from);
    media::TweenRequest grow;
    grow.to = {{media::TweenProperty::ScaleX, k.to}, {media::TweenProperty::ScaleY, k.to}};
    grow.seconds = 1.0;
    grow.easing = "easeOutQuad";
    driver.stage().tweens().add(clip, grow);
    // Every frame of the tween drawn, as the window draws them, then the one at rest.
    for (int frame = 0; frame < 30; ++frame) {
      kept.draw(driver.stage());
      driver.tick();
    }
    ASSERT_FALSE(driver.stage().tweens().active()) << "the tween has ended";
    ASSERT_DOUBLE_EQ(clip->scale_x(), k.to);
    kept.draw(driver.stage());

    SoftwareCanvas fresh(400, 300, driver.package(), driver.stage().log(), GetParam());
    fresh.draw(driver.stage());
    int differ = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if (kept.pixel(x, y) != fresh.pixel(x, y) && differ++ == 0) first_x = x, first_y = y;
    EXPECT_EQ(differ, 0) << "first at (" << first_x << ", " << first_y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(BothWays, StillAfterTween,
                         ::testing::Values(SoftwareCanvas::Engine::Compositor, SoftwareCanvas::Engine::Renderer),
                         [](const auto& param_info) {
                           return param_info.param == SoftwareCanvas::Engine::Compositor ? "Compositor" : "Renderer";
                         });

}  // namespace
