// Where the diagnostic log goes when its file can't be written: the reason at the start, and
// one line on stderr when the file stops taking lines mid-run (a full disk).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/log_sink.hpp"

namespace {

TEST(LogSink, AnUnwritableLogFileIsRefusedWithItsReason) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("log-sink-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::pair<std::string, std::string> cases[] = {
      {"/no-such-folder/course.log", "No such file or directory"},
      {folder.string(), "Is a directory"},
  };
  for (const auto& [file, reason] : cases) {
    media::Log log;
    std::string why;
    EXPECT_FALSE(course_app::attach_log(log, file, &why)) << file;
    EXPECT_EQ(why, reason) << file;
    EXPECT_FALSE(log.enabled());
  }
  std::filesystem::remove_all(folder);
}

TEST(LogSink, ALogFileThatStopsTakingLinesIsSaidOnceOnStderr) {
  media::Log log;
  std::string why;
  // /dev/full opens, and every write to it fails as on a full disk.
  ASSERT_TRUE(course_app::attach_log(log, "/dev/full", &why)) << why;
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) log.line("a line that finds no room");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("can't write the log to /dev/full any more: No space left on device"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(LogSink, ALogFileGetsEveryLineAsWritten) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("log-sink-" + std::to_string(getpid()) + ".log");
  {
    media::Log log;
    ASSERT_TRUE(course_app::attach_log(log, file.string()));
    log.line("first");
    log.line(std::string("second") + '\0');
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "first\nsecond\\x00\n");
  std::filesystem::remove(file);
}

}  // namespace
