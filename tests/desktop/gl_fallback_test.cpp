#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "desktop_program.hpp"
#include "xvfb_server.hpp"

// GL asked for on a machine whose GL can't start: the program draws in software instead, says
// so in one log line, and runs and ends as ever. Without the fallback, Mesa without its driver
// falls back to indirect GLX, the X server refuses it, and Xlib's own error handler ends the
// program with status 1 before it could say a word.
namespace {

using app_test::ChildProcess;
using app_test::on_path;
using app_test::PngImage;
using app_test::read_file;
using desktop_test::near;
using desktop_test::ScratchFolder;

struct Case {
  const char* name;
  std::vector<std::string> args;   // after the program
  std::vector<std::string> env;
};

TEST(GlFallback, AGlThatCantStartFallsBackToSoftwareWithOneLine) {
  for (const char* tool : {"Xvfb", "import"})
    if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::vector<Case> cases = {
      {"no GL driver, --renderer=gl", {"--renderer=gl"}, {"LIBGL_DRIVERS_PATH=/nonexistent"}},
      {"no GL driver, COURSE_RENDERER=gl", {}, {"LIBGL_DRIVERS_PATH=/nonexistent", "COURSE_RENDERER=gl"}},
      {"no GL library", {"--renderer=gl"}, {"SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScratchFolder dir("gl-fallback");
    app_test::XvfbServer x(1280, 720);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    const std::string log = dir.file("course.log");
    std::vector<std::string> argv{COURSE_PROGRAM, "--content", std::string(COURSE_FIXTURES) + "/sdl/program",
                                  "--log=" + log};
    argv.insert(argv.end(), k.args.begin(), k.args.end());
    std::vector<std::string> env{"DISPLAY=" + x.display(), "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
                                 "COURSE_RENDERER"};
    env.insert(env.end(), k.env.begin(), k.env.end());
    ChildProcess program(argv, env, dir.file("output.txt"));
    ASSERT_TRUE(program.started());
    const bool shown = desktop_test::screen_shows(x.display(), dir.file("screen.png"), program, [](const PngImage& s) {
      return near(s.pixel(1080, 560), 0x20a020) && near(s.pixel(1280 - 2, 720 - 2), 0xf0e0a0);
    }, 30);
    EXPECT_TRUE(shown) << "the intro shows\nlog: " << read_file(log) << "\noutput: " << read_file(dir.file("output.txt"));
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait(20), 0) << read_file(dir.file("output.txt"));
    const std::string text = read_file(log);
    EXPECT_EQ(desktop_test::times_in(text, "GL can't be used ("), 1) << text;
    EXPECT_NE(text.find("drawing in software instead"), std::string::npos) << text;
    EXPECT_NE(text.find("renderer window surface"), std::string::npos) << text;
  }
}

}  // namespace
