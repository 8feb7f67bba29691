// The real program with an intro it can't load, in a window under Xvfb: after a few seconds it
// says why on stderr and on the screen, and the notice's Quit button ends it with status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/course_classes.hpp"
#include "child_process.hpp"
#include "media/clip.hpp"
#include "media/testing/driver.hpp"
#include "png_image.hpp"
#include "shell/preloader.hpp"
#include "xvfb_server.hpp"

namespace {

namespace fs = std::filesystem;
using app_test::ChildProcess;
using app_test::on_path;
using app_test::PngImage;
using app_test::read_file;

bool near(std::uint32_t got, std::uint32_t want) { return app_test::near_colour(got, want, 8); }

struct StuckLauncherWindow : ::testing::TestWithParam<std::string> {
  fs::path dir;
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
      if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    dir = fs::temp_directory_path() / ("stuck-launcher-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The sample course's launcher, with an intro over the 8 MiB limit for a movie.
    fs::create_directories(dir / "content");
    fs::copy_file(fs::path(COURSE_PACKAGE) / (std::string(COURSE_LAUNCHER) + ".movie"),
                  dir / "content" / (std::string(COURSE_LAUNCHER) + ".movie"));
    std::ofstream(dir / "content" / "intro.movie") << std::string(9 << 20, ' ');
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
};

TEST_P(StuckLauncherWindow, SaysWhyAndItsQuitButtonEndsTheProgram) {
  // Where the Quit button shows, from the same package run headless with the same classes.
  media::Rect quit;
  {
    media::testing::Driver d(dir / "content", course_app::register_course_classes);
    ASSERT_TRUE(d.open(COURSE_LAUNCHER));
    d.settle();
    d.advance(5);
    const media::Clip* button = d.find("notice/" + std::string(course::Preloader::kQuitName));
    ASSERT_NE(button, nullptr) << "the notice shows headless";
    quit = button->stage_bounds();
    ASSERT_EQ(d.stage().settings().width, 1280) << "the stage fills the 1280 x 720 screen at its own size";
  }

  app_test::XvfbServer x(1280, 720);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  const std::string out = (dir / "output.txt").string();
  ChildProcess program({COURSE_PROGRAM, "--content", (dir / "content").string()},
                       {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy", "COURSE_RENDERER=" + GetParam()}, out);
  ASSERT_TRUE(program.started());
  const std::string reason = course::Preloader::cant_start_reason();
  for (int i = 0; i < 300 && program.running() && read_file(out).find(reason) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_NE(read_file(out).find(reason), std::string::npos) << "stderr says why: " << read_file(out);

  // The notice is drawn: the button's dark plate beside its label, on the notice's paper.
  const int cx = static_cast<int>(quit.x + quit.width / 2), cy = static_cast<int>(quit.y + quit.height / 2);
  const std::string shot = (dir / "screen.png").string();
  bool drawn = false;
  for (int i = 0; i < 50 && !drawn; ++i) {
    std::string cmd = "DISPLAY=" + x.display() + " import -window root png:" + shot + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) {
      PngImage image(shot);
      drawn = image.ok() && near(image.pixel(static_cast<int>(quit.x) + 6, cy), 0x40444c) &&
              near(image.pixel(static_cast<int>(quit.x) - 8, cy), 0xffffff);
    }
    if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(drawn) << "the Quit button shows at " << quit.x << "," << quit.y;

  std::string click = "DISPLAY=" + x.display() + " xdotool mousemove " + std::to_string(cx) + " " +
                      std::to_string(cy) + " click 1 >/dev/null 2>&1";
  ASSERT_EQ(std::system(click.c_str()), 0);
  EXPECT_EQ(program.wait(20).value_or(-1000), 0) << "the Quit button ends the program: " << read_file(out);
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, StuckLauncherWindow, ::testing::Values("software", "gl"),
                         [](const auto& param_info) { return param_info.param == "gl" ? "Gl" : "Compositor"; });

}  // namespace
