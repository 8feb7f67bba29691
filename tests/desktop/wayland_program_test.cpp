#include <gtest/gtest.h>

#include <signal.h>

#include <regex>
#include <string>
#include <vector>

#include "course_click_points.hpp"
#include "desktop_program.hpp"
#include "media/compose/viewport.hpp"
#include "weston_server.hpp"

// The real program on a Wayland desktop (weston), with no X11 display to fall back to: the
// intro shows, opaque, through either renderer, and the program ends with status 0 when asked
// to stop and from the menu's Exit button.
namespace {

using app_test::ChildProcess;
using app_test::on_path;
using app_test::PngImage;
using app_test::read_file;
using desktop_test::near;
using desktop_test::ScratchFolder;
using desktop_test::WestonServer;

// Weston's output is 1280 x 800, so a 16:9 stage has bars above and below: their pixels are
// the window's too, and must be as opaque as the stage's.
constexpr int kWidth = 1280, kHeight = 800;

// A window's buffers (wl_shm.create_buffer, as WAYLAND_DEBUG tells them) of the window's size,
// and how many of them carry alpha: format 0 is ARGB8888, 1 XRGB8888 (the cursor's small
// buffers are ARGB, and are left out by their size).
struct WindowBuffers {
  int made = 0;
  int with_alpha = 0;
};
WindowBuffers window_buffers(const std::string& protocol) {
  WindowBuffers b;
  static const std::regex create(R"(create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+), \d+, (\d+)\))");
  for (std::sregex_iterator i(protocol.begin(), protocol.end(), create), end; i != end; ++i) {
    if (std::stoi((*i)[1]) != kWidth || std::stoi((*i)[2]) != kHeight) continue;
    ++b.made;
    if (std::stoi((*i)[3]) == 0) ++b.with_alpha;
  }
  return b;
}

struct ProgramOnWayland : ::testing::TestWithParam<std::string> {
  ScratchFolder dir{"wayland-program"};

  void SetUp() override {
    for (const char* tool : {"Xvfb", "weston", "import", "xdotool"})
      if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  }
  // The program's environment: weston's socket and no X11 display; `more` adds or removes.
  std::vector<std::string> env_for(const WestonServer& weston, std::vector<std::string> more) const {
    std::vector<std::string> env = weston.client_env();
    for (const char* entry : {"DISPLAY", "SDL_AUDIODRIVER=dummy"}) env.emplace_back(entry);
    env.push_back("COURSE_RENDERER=" + GetParam());
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }
  std::string said(const std::string& log) const {
    return "\nlog: " + read_file(log) + "\noutput: " + read_file(dir.file("output.txt"));
  }
};

TEST_P(ProgramOnWayland, ShowsTheIntroOpaqueAndEndsOnSigterm) {
  WestonServer weston(kWidth, kHeight);
  ASSERT_TRUE(weston.ready()) << "weston did not start: " << read_file(weston.log_file());
  const std::string log = dir.file("course.log");
  // SDL_VIDEODRIVER unset, as on a Wayland-only kiosk: SDL finds no X11 and takes Wayland.
  ChildProcess program({COURSE_PROGRAM, "--content", std::string(COURSE_FIXTURES) + "/sdl/program", "--log=" + log},
                       env_for(weston, {"SDL_VIDEODRIVER", "WAYLAND_DEBUG=client"}), dir.file("output.txt"));
  ASSERT_TRUE(program.started());

  // The fixture's stage (640 x 360) at twice its size, 40 px bars of #102030 above and below;
  // the intro's skip button (stage 480..600 x 240..320) has grown in.
  const bool shown = desktop_test::screen_shows(weston.x_display(), dir.file("screen.png"), program,
                                                [](const PngImage& s) {
                                                  return near(s.pixel(1080, 600), 0x20a020) &&
                                                         near(s.pixel(4, 44), 0xf0e0a0) &&
                                                         near(s.pixel(2, 2), 0x102030) &&
                                                         near(s.pixel(kWidth - 2, kHeight - 2), 0x102030);
                                                },
                                                30);
  ASSERT_TRUE(shown) << "the intro and its bars show through weston" << said(log);

  program.signal(SIGTERM);
  EXPECT_EQ(program.wait(20), 0) << "the program ends cleanly when asked" << said(log);
  const std::string text = read_file(log);
  EXPECT_NE(text.find("first frame presented"), std::string::npos) << text;
  EXPECT_NE(text.find("output 1280x800"), std::string::npos) << "full screen on weston's output: " << text;
  EXPECT_NE(text.find(GetParam() == "gl" ? "renderer opengl" : "renderer Wayland shared memory"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("no surface to draw on"), std::string::npos) << text;

  const std::string protocol = read_file(dir.file("output.txt"));
  EXPECT_NE(protocol.find("set_app_id(\"" COURSE_APP_ID "\")"), std::string::npos)
      << "the window's app_id is the desktop entry's id";
  const WindowBuffers buffers = window_buffers(protocol);
  EXPECT_GT(buffers.made, 0) << "the window's frames arrive in buffers of its size";
  EXPECT_EQ(buffers.with_alpha, 0) << "no buffer of the window carries alpha for weston to blend by";
}

// Where the sample course's Exit button takes a click once the menu shows, in stage pixels.
std::optional<media::Point> exit_point() {
  media::testing::Driver d(COURSE_PACKAGE, course_app::register_course_classes);
  if (!d.open(COURSE_LAUNCHER)) return std::nullopt;
  d.settle();
  d.advance(7);
  if (!d.click("mainIntro_mc/skip_btn")) return std::nullopt;
  d.settle();
  return d.point_on("mainMenu_mc/exit_btn");
}

TEST_P(ProgramOnWayland, TheExitButtonEndsIt) {
  const auto points = app_test::CourseClickPoints::find(COURSE_PACKAGE, COURSE_LAUNCHER, 1, 1);
  ASSERT_TRUE(points.missing.empty()) << points.missing;
  const auto exit = exit_point();
  ASSERT_TRUE(exit) << "the sample menu's exit_btn takes a click";
  const media::Viewport v = media::Viewport::fit(points.stage_width, points.stage_height, kWidth, kHeight);
  auto on_screen = [&](media::Point p) {
    const media::Point o = v.stage_to_output().apply(p);
    return std::to_string(static_cast<int>(o.x)) + " " + std::to_string(static_cast<int>(o.y));
  };

  WestonServer weston(kWidth, kHeight);
  ASSERT_TRUE(weston.ready()) << "weston did not start: " << read_file(weston.log_file());
  const std::string log = dir.file("course.log");
  // SDL told to take Wayland, as the issue's report ran it.
  ChildProcess program({COURSE_PROGRAM, "--content", COURSE_PACKAGE, "--log=" + log},
                       env_for(weston, {"SDL_VIDEODRIVER=wayland"}), dir.file("output.txt"));
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(desktop_test::file_says(log, "loaded movie intro", program, 30)) << said(log);

  // Start takes no click until it has grown in: it is clicked until the menu has loaded.
  bool menu = false;
  for (int i = 0; i < 100 && !menu && program.running(); ++i) {
    desktop_test::run_x_tool(weston.x_display(), "xdotool mousemove " + on_screen(points.start) + " click 1");
    menu = desktop_test::file_says(log, "loaded movie menu1", program, 0.3);
  }
  ASSERT_TRUE(menu) << "Start leads to the menu" << said(log);

  for (int i = 0; i < 100 && program.running(); ++i) {
    desktop_test::run_x_tool(weston.x_display(), "xdotool mousemove " + on_screen(*exit) + " click 1");
    program.wait(0.3);
  }
  EXPECT_EQ(program.wait(20), 0) << "Exit ends the program with status 0" << said(log);
  EXPECT_NE(read_file(log).find("quit after"), std::string::npos) << said(log);
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, ProgramOnWayland, ::testing::Values("software", "gl"),
                         [](const auto& param_info) { return param_info.param == "gl" ? "Gl" : "Compositor"; });

}  // namespace
