#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "desktop_program.hpp"
#include "media/sdl/stage_window.hpp"
#include "media/sdl/surface_window_renderer.hpp"
#include "media/testing/driver.hpp"
#include "weston_server.hpp"

// The default renderer on a Wayland window, which SDL 2.26 gives no surface of its own: the
// compositor's frames reach weston in shared memory (the program's way) or through a streaming
// texture (where shared memory can't be had), in both cases only the rectangles that changed,
// and what weston shows is the stage.
namespace {

using app_test::on_path;
using app_test::PngImage;
using desktop_test::near;
using media::sdl::StageWindow;

constexpr int kWidth = 400, kHeight = 300;   // the render fixture's stage, at its own size

struct Case {
  const char* name;
  bool shared_memory;
  StageWindow::Presenting presenting;
};

struct WaylandWindow : ::testing::TestWithParam<Case> {};

TEST_P(WaylandWindow, PresentsOnlyWhatChangedAndShowsTheStage) {
  for (const char* tool : {"Xvfb", "weston", "import"})
    if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  desktop_test::WestonServer weston(kWidth, kHeight);
  ASSERT_TRUE(weston.ready()) << app_test::read_file(weston.log_file());
  for (const std::string& entry : weston.client_env()) {
    const std::size_t eq = entry.find('=');
    setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
  }
  unsetenv("DISPLAY");
  setenv("SDL_VIDEODRIVER", "wayland", 1);

  media::testing::Driver driver{std::string(COURSE_FIXTURES) + "/sdl/render"};
  ASSERT_NE(driver.open("main"), nullptr);
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  StageWindow::Options o;
  o.stage_width = kWidth;
  o.stage_height = kHeight;
  o.wayland_shared_memory = GetParam().shared_memory;
  std::string error;
  auto window = StageWindow::open(o, error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_EQ(window->presenting(), GetParam().presenting) << window->renderer_name();
  {
    media::sdl::SurfaceWindowRenderer renderer(*window, driver.package(), driver.stage().log());
    // Weston's first configure of the full-screen window arrives with the events.
    SDL_PumpEvents();
    const auto v = window->viewport();
    ASSERT_EQ(v.output_width, kWidth);
    const auto all = static_cast<std::uint64_t>(v.output_width) * static_cast<std::uint64_t>(v.output_height);
    EXPECT_TRUE(renderer.render(driver.stage()));
    EXPECT_EQ(renderer.presented_pixels(), all) << "the first frame presents the whole window";
    EXPECT_FALSE(renderer.render(driver.stage())) << "a still screen presents nothing";
    driver.find("box")->set_x(200);
    EXPECT_TRUE(renderer.render(driver.stage()));
    const auto moved = renderer.presented_pixels() - all;
    EXPECT_GT(moved, 0u);
    EXPECT_LT(moved, all / 4) << "a moved box presents its old and new places only";

    // The box (100 x 60, #e03020) now at (200, 20), white where it was.
    const desktop_test::ScratchFolder dir("wayland-window");
    const std::string shot = dir.file("screen.png");
    bool shown = false;
    for (int i = 0; i < 50 && !shown; ++i) {
      SDL_PumpEvents();
      if (desktop_test::run_x_tool(weston.x_display(), "import -window root png:" + shot)) {
        PngImage s(shot);
        shown = s.ok() && near(s.pixel(250, 50), 0xe03020) && near(s.pixel(30, 50), 0xffffff);
      }
      if (!shown) SDL_Delay(100);
    }
    EXPECT_TRUE(shown) << "weston shows the stage as drawn";
  }
  window.reset();
  SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(
    NoSurfaceOfItsOwn, WaylandWindow,
    ::testing::Values(Case{"SharedMemory", true, StageWindow::Presenting::WaylandSharedMemory},
                      Case{"StreamingTexture", false, StageWindow::Presenting::StreamingTexture}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
