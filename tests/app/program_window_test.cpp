#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "child_process.hpp"
#include "png_image.hpp"
#include "xvfb_server.hpp"

namespace {

namespace fs = std::filesystem;
using app_test::ChildProcess;
using app_test::on_path;
using app_test::PngImage;
using app_test::read_file;

// Either renderer may differ from exact colours by a few steps (GL samples scaled textures).
bool near(std::uint32_t got, std::uint32_t want) { return app_test::near_colour(got, want, 6); }

// The real program in a real window under Xvfb, clicked with xdotool, seen by screenshots.
// The fixture's stage is 640 x 360 on a 1280 x 720 screen: everything shows at twice its size.
// It runs on both ways to the screen: the default compositor and GL (COURSE_RENDERER=gl).
struct ProgramWindow : ::testing::TestWithParam<std::string> {
  fs::path dir;
  std::string saved_display;

  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
      if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    dir = fs::temp_directory_path() / ("program-window-" + std::to_string(::getpid()));
    fs::create_directories(dir / "bin");
    // The browser helper, faked: it records the address it was given.
    std::ofstream script(dir / "bin" / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (dir / "opened.tmp").string() << "\" && mv \""
           << (dir / "opened.tmp").string() << "\" \"" << (dir / "opened").string() << "\"\n";
    script.close();
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  bool run_tool(const std::string& display, const std::string& command) {
    std::string line = "DISPLAY=" + display + " " + command + " >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
  }
  // Takes screenshots until `ok` holds for one (up to `seconds`).
  bool screen_shows(const std::string& display, const std::function<bool(const PngImage&)>& ok, double seconds) {
    const std::string shot = (dir / "screen.png").string();
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (run_tool(display, "import -window root png:" + shot)) {
        PngImage image(shot);
        if (image.ok() && ok(image)) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  }
};

TEST_P(ProgramWindow, StartsFullScreenOpensTheWebsiteAndSkipsToTheMenu) {
  app_test::XvfbServer x(1280, 720);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  const std::string log = (dir / "course.log").string();
  std::vector<std::string> env{"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy", "COURSE_RENDERER=" + GetParam(),
                               "PATH=" + (dir / "bin").string() + ":" + std::getenv("PATH")};
  // Under the sanitizers (scripts/test --sanitize): Mesa unloads its GL driver before the leak
  // report, so the driver's one-time allocations can't be told from ours by name. The GL run
  // keeps AddressSanitizer's other checks; the software run checks leaks too.
  if (const char* asan = std::getenv("ASAN_OPTIONS"); asan && GetParam() == "gl")
    env.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
  ChildProcess program({COURSE_PROGRAM, "--content", std::string(COURSE_FIXTURES) + "/sdl/program", "--log=" + log},
                       env, (dir / "output.txt").string());
  ASSERT_TRUE(program.started());

  // The intro has loaded and its skip button (stage 480..600 x 240..320) has grown in.
  ASSERT_TRUE(screen_shows(x.display(), [](const PngImage& s) {
    return s.width() == 1280 && near(s.pixel(1080, 560), 0x20a020) && near(s.pixel(1280 - 2, 720 - 2), 0xf0e0a0);
  }, 30)) << "the intro fills the screen; output: " << read_file((dir / "output.txt").string());

  // The website link lies at stage (20..140, 280..330).
  ASSERT_TRUE(run_tool(x.display(), "xdotool mousemove 160 610 click 1"));
  for (int i = 0; i < 500 && !fs::exists(dir / "opened"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(read_file((dir / "opened").string()), std::string(COURSE_WEBSITE) + "\n")
      << "the browser helper got the website as its one argument";

  ASSERT_TRUE(run_tool(x.display(), "xdotool mousemove 1080 560 click 1"));
  EXPECT_TRUE(screen_shows(x.display(), [](const PngImage& s) {
    return near(s.pixel(640, 360), 0xc040c0) && near(s.pixel(40, 40), 0x3050d0);
  }, 30)) << "the menu shows after the skip";

  program.signal(SIGTERM);
  EXPECT_EQ(program.wait(20), 0) << "the program ends cleanly when asked";
  const std::string text = read_file(log);
  EXPECT_NE(text.find("started: package"), std::string::npos) << text;
  EXPECT_NE(text.find("output 1280x720"), std::string::npos) << "full screen at the desktop's size: " << text;
  EXPECT_NE(text.find("loaded movie menu1"), std::string::npos) << text;
  EXPECT_NE(text.find("opened \"" + std::string(COURSE_WEBSITE) + "\""), std::string::npos) << text;
  EXPECT_NE(text.find(GetParam() == "gl" ? "renderer opengl" : "renderer window surface"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, ProgramWindow, ::testing::Values("software", "gl"),
                         [](const auto& param_info) { return param_info.param == "gl" ? "Gl" : "Compositor"; });

}  // namespace
