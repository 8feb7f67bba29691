#include <gtest/gtest.h>

#include "app/command_line.hpp"

namespace {

using course_app::CommandLine;

TEST(CommandLine, FlagsForGrownUps) {
  struct Case {
    std::vector<std::string> args;
    bool windowed, help, log;
    std::string content, log_file, error_part;
  } cases[] = {
      {{}, false, false, false, "", "", ""},
      {{"--windowed"}, true, false, false, "", "", ""},
      {{"--content", "/srv/course"}, false, false, false, "/srv/course", "", ""},
      {{"--content=/srv/c"}, false, false, false, "/srv/c", "", ""},
      {{"--log"}, false, false, true, "", "", ""},
      {{"--log=/tmp/a.log", "--windowed"}, true, false, true, "", "/tmp/a.log", ""},
      {{"--help"}, false, true, false, "", "", ""},
      {{"--content"}, false, false, false, "", "", "--content needs a folder"},
      {{"--log="}, false, false, true, "", "", "--log= needs a file name"},
      {{"--fullscreen"}, false, false, false, "", "", "unknown argument: --fullscreen"},
      {{"unit7"}, false, false, false, "", "", "unknown argument: unit7"},
  };
  for (const auto& k : cases) {
    CommandLine c = CommandLine::parse(k.args);
    std::string what = k.args.empty() ? "(none)" : k.args.front();
    EXPECT_EQ(c.windowed, k.windowed) << what;
    EXPECT_EQ(c.help, k.help) << what;
    EXPECT_EQ(c.log, k.log) << what;
    EXPECT_EQ(c.content.value_or(""), k.content) << what;
    EXPECT_EQ(c.log_file, k.log_file) << what;
    EXPECT_EQ(c.error, k.error_part) << what;
  }
}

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
