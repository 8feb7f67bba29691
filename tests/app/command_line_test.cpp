/*
 * Checks command-line parsing and the rule for whether a video driver shows a display, each with a
 * table of inputs and expected results. Rows run through the same loop and failures name their
 * input, so a new case needs just a new row.
 */
#include <gtest/gtest.h>

#include "app/command_line.hpp"
#include "app/display_check.hpp"

namespace {

using course_app::CommandLine;

// The four flags in a row stand in the order windowed, help, version, log. A refused argument can
// still leave its mark: "--log=" sets log and gives an error as well.
TEST(CommandLine, FlagsForGrownUps) {
  struct Case {
    std::vector<std::string> args;
    bool windowed, help, version, log;
    std::string content, log_file, error_part;
  } cases[] = {
      {{}, false, false, false, false, "", "", ""},
      {{"--windowed"}, true, false, false, false, "", "", ""},
      {{"--content", "/srv/course"}, false, false, false, false, "/srv/course", "", ""},
      {{"--content=/srv/c"}, false, false, false, false, "/srv/c", "", ""},
      {{"--log"}, false, false, false, true, "", "", ""},
      {{"--log=/tmp/a.log", "--windowed"}, true, false, false, true, "", "/tmp/a.log", ""},
      {{"--help"}, false, true, false, false, "", "", ""},
      {{"--version"}, false, false, true, false, "", "", ""},
      {{"--content"}, false, false, false, false, "", "", "--content needs a folder"},
      {{"--log="}, false, false, false, true, "", "", "--log= needs a file name"},
      {{"--fullscreen"}, false, false, false, false, "", "", "unknown argument: --fullscreen"},
      {{"unit7"}, false, false, false, false, "", "", "unknown argument: unit7"},
  };
  for (const auto& k : cases) {
    CommandLine c = CommandLine::parse(k.args);
    // The failure text names only the first argument, so rows that start alike are hard to tell
    // apart in it.
    std::string what = k.args.empty() ? "(none)" : k.args.front();
    EXPECT_EQ(c.windowed, k.windowed) << what;
    EXPECT_EQ(c.help, k.help) << what;
    EXPECT_EQ(c.version, k.version) << what;
    EXPECT_EQ(c.log, k.log) << what;
    EXPECT_EQ(c.content.value_or(""), k.content) << what;
    EXPECT_EQ(c.log_file, k.log_file) << what;
    // Despite the field's name the whole error text must match, not a part of it.
    EXPECT_EQ(c.error, k.error_part) << what;
  }
}

// The rows pin down how the request is read: letter case is ignored, a comma-separated list counts
// if it names the driver, and "offscreenx" does not match "offscreen". Asking for x11 does not
// make offscreen count as a display.
TEST(DisplayCheck, OffscreenAndDummyDriversOnlyWhenAskedFor) {
  struct Case {
    const char* driver;
    const char* asked;  // SDL_VIDEODRIVER, null when unset
    bool shows;
  } cases[] = {
      {"x11", nullptr, true},          {"wayland", nullptr, true},         {"kmsdrm", nullptr, true},
      {"offscreen", nullptr, false},   {"dummy", nullptr, false},          {"offscreen", "x11", false},
      {"offscreen", "offscreen", true}, {"dummy", "DUMMY", true},          {"dummy", "x11,dummy", true},
      {"offscreen", "offscreenx", false}, {"dummy", "", false},
  };
  for (const auto& k : cases)
    EXPECT_EQ(course_app::video_driver_shows_a_display(k.driver, k.asked), k.shows)
        << k.driver << " with SDL_VIDEODRIVER=" << (k.asked ? k.asked : "(unset)");
}

// A refused name is still stored: "vulkan" ends up in renderer next to the error, so callers have
// to look at error first.
TEST(CommandLine, RendererChoice) {
  struct Case {
    std::string arg, renderer, error;
  } cases[] = {
      {"--windowed", "", ""},
      {"--renderer=gl", "gl", ""},
      {"--renderer=software", "software", ""},
      {"--renderer=vulkan", "vulkan", "--renderer= takes gl or software"},
      {"--renderer=", "", "--renderer= takes gl or software"},
  };
  for (const auto& k : cases) {
    CommandLine c = CommandLine::parse({k.arg});
    EXPECT_EQ(c.error, k.error) << k.arg;
    EXPECT_EQ(c.renderer, k.renderer) << k.arg;
  }
}

}  // namespace
