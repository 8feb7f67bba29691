/*
 * Follows the window's running count of presented pixels through a first frame, a still one, a
 * moved box and an expose, to show that each render presents only the damaged area and returns
 * whether it presented anything.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "media/sdl/surface_window_renderer.hpp"
#include "media/sdl/stage_window.hpp"
#include "media/testing/driver.hpp"

namespace {

// The default window path on SDL's dummy video driver, whose window surface lies in memory.
TEST(SurfaceWindowRenderer, PresentsOnlyWhatChangedAndAllAfterAnExpose) {
  media::testing::Driver driver{std::string(COURSE_FIXTURES) + "/sdl/render"};
  ASSERT_NE(driver.open("main"), nullptr);
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  media::sdl::StageWindow::Options o;
  o.windowed = true;
  o.stage_width = 400;
  o.stage_height = 300;
  std::string error;
  auto window = media::sdl::StageWindow::open(o, error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_EQ(window->renderer(), nullptr) << "no renderer, no GL context";
  {
    // Scoped so that the renderer, which is built on the window, is gone before the window is
    // reset and SDL shut down.
    media::sdl::SurfaceWindowRenderer renderer(*window, driver.package(), driver.stage().log());
    const auto v = window->viewport();
    const auto all = static_cast<std::uint64_t>(v.output_width) * static_cast<std::uint64_t>(v.output_height);
    ASSERT_GT(all, 0u);
    EXPECT_TRUE(renderer.render(driver.stage()));
    EXPECT_EQ(renderer.presented_pixels(), all) << "the first frame presents the whole window";
    EXPECT_FALSE(renderer.render(driver.stage())) << "a still screen presents nothing";
    driver.find("box")->set_x(30);
    EXPECT_TRUE(renderer.render(driver.stage()));
    // The counter only adds up, so earlier frames are subtracted to get this one's share.
    const auto moved = renderer.presented_pixels() - all;
    EXPECT_GT(moved, 0u);
    EXPECT_LT(moved, all / 4) << "a moved box presents its old and new places only";
    // Nothing on the stage changes here, so the full present comes from the damage alone.
    renderer.damage_all();
    EXPECT_TRUE(renderer.render(driver.stage()));
    EXPECT_EQ(renderer.presented_pixels() - all - moved, all) << "an expose presents everything again";
  }
  window.reset();
  SDL_Quit();
}

}  // namespace
