/*
 * Starts the built program as a child process with arguments that make it end by itself, then
 * checks its exit status against what it printed or logged. The tests go through run(), which
 * waits for the end and hands back both. Status 0 is expected for --version and --help, 1 for a
 * start that fails and 2 for an argument it doesn't know.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "child_process.hpp"

namespace {

namespace fs = std::filesystem;
using app_test::ChildProcess;
using app_test::read_file;

struct ProgramExit : ::testing::Test {
  fs::path dir;
  // The program's environment on top of the test's: no display wanted, no sound card needed.
  std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  void SetUp() override {
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share the name, so TearDown has to clear the folder before the next SetUp.
    dir = fs::temp_directory_path() / ("program-exit-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs the program to its end with no display; the exit status and what it printed.
  std::pair<int, std::string> run(const std::vector<std::string>& args, const std::string& program = COURSE_PROGRAM) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string out = (dir / "output.txt").string();
    ChildProcess p(argv, env, out);
    EXPECT_TRUE(p.started());
    auto status = p.wait(30);
    EXPECT_TRUE(status.has_value()) << "the program ends by itself";
    // -1000 lies outside the 0 to 255 of an exit status, so a program that didn't end can't match
    // a status a test expects.
    return {status.value_or(-1000), read_file(out)};
  }
};

TEST_F(ProgramExit, AMissingPackageNamesTheFolderLookedIn) {
  auto [status, out] = run({"--content", (dir / "nowhere").string()});
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find((dir / "nowhere").string()), std::string::npos) << out;
}

TEST_F(ProgramExit, WithoutArgumentsThePackageIsTheContentFolderBesideTheProgram) {
  // A copy of the program in a folder of its own has no content/ beside it.
  fs::copy_file(COURSE_PROGRAM, dir / "english-course");
  auto [status, out] = run({}, (dir / "english-course").string());
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find((dir / "content").string()), std::string::npos) << out;
}

TEST_F(ProgramExit, AMissingOrBrokenLauncherMovieIsReported) {
  fs::create_directories(dir / "empty");
  auto [missing_status, missing] = run({"--content", (dir / "empty").string()});
  EXPECT_EQ(missing_status, 1);
  EXPECT_NE(missing.find((dir / "empty" / "main.movie").string()), std::string::npos) << missing;

  fs::create_directories(dir / "broken");
  std::ofstream(dir / "broken" / "main.movie") << "{\n  \"format\": \"course-movie\",\n  oops\n}\n";
  auto [broken_status, broken] = run({"--content", (dir / "broken").string()});
  EXPECT_EQ(broken_status, 1);
  EXPECT_NE(broken.find("main.movie"), std::string::npos) << broken;
  EXPECT_NE(broken.find(":3:"), std::string::npos) << "the line of the fault is named: " << broken;
}

TEST_F(ProgramExit, WithNoDisplayItSaysSoAndEnds) {
  // SDL would fall back to its offscreen driver and play unseen; only SDL_VIDEODRIVER may ask for that.
  struct Case {
    const char* display;  // a bare name removes the variable
  } cases[] = {{"DISPLAY"}, {"DISPLAY=:99"}};
  for (const auto& k : cases) {
    // With a server on :99 the program could open its window there instead of failing.
    if (std::string(k.display) == "DISPLAY=:99" && fs::exists("/tmp/.X11-unix/X99")) continue;  // a server is there
    // Replaces the fixture's whole list, so its dummy video driver no longer applies; the bare
    // names also remove what the test itself inherited.
    env = {k.display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"};
    const std::string log = (dir / "course.log").string();
    auto [status, out] = run({"--content", std::string(COURSE_FIXTURES) + "/sdl/program", "--log=" + log});
    EXPECT_EQ(status, 1) << k.display << ": " << out;
    const std::string line = "english-course: no display";
    const std::size_t said = out.find(line);
    EXPECT_NE(said, std::string::npos) << k.display << ": " << out;
    if (said != std::string::npos) {
      // The search starts behind the first message, which itself contains the words looked for.
      EXPECT_EQ(out.find("no display", said + line.size()), std::string::npos) << "said once: " << out;
    }
    EXPECT_NE(read_file(log).find("no display"), std::string::npos) << k.display << ": " << read_file(log);
  }
}

TEST_F(ProgramExit, StartUpFailuresGoToTheLogFileAsWell) {
  fs::create_directories(dir / "broken");
  std::ofstream(dir / "broken" / "main.movie") << "{ \"format\": \"course-movie\", oops }\n";
  struct Case {
    std::string what, content;
  } cases[] = {
      {"a broken launcher movie", (dir / "broken").string()},
      {"a missing package", (dir / "nowhere").string()},
  };
  for (const auto& k : cases) {
    const std::string log = (dir / "course.log").string();
    auto [status, out] = run({"--content", k.content, "--log=" + log});
    EXPECT_EQ(status, 1) << k.what;
    const std::string prefix = "english-course: ";
    const std::size_t start = out.find(prefix);
    // The test stops here if the prefix is missing, since start is an offset in the next step.
    ASSERT_NE(start, std::string::npos) << k.what << ": " << out;
    // The rest of the line after the prefix: with start 0 and the line's end at 40, the 16
    // characters of the prefix leave substr(16, 24). Without a line end the length becomes huge
    // and substr stops at the end of the text.
    const std::string message = out.substr(start + prefix.size(), out.find('\n', start) - start - prefix.size());
    EXPECT_NE(read_file(log).find(message + "\n"), std::string::npos)
        << k.what << ": the log holds \"" << message << "\"; it has: " << read_file(log);
  }
}

TEST_F(ProgramExit, VersionAndTheLogHeaderNameIt) {
  auto [status, out] = run({"--version"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "english-course " COURSE_VERSION "\n");
  const std::string log = (dir / "course.log").string();
  run({"--content", (dir / "nowhere").string(), "--log=" + log});
  // rfind from position 0 can only match at the very start, so the header must come first in the
  // log, even when the package is missing.
  EXPECT_EQ(read_file(log).rfind("english-course " COURSE_VERSION "\n", 0), 0u) << read_file(log);
}

TEST_F(ProgramExit, HelpAndBadArguments) {
  auto [help_status, help] = run({"--help"});
  EXPECT_EQ(help_status, 0);
  EXPECT_NE(help.find("--windowed"), std::string::npos) << help;
  auto [bad_status, bad] = run({"--speed=11"});
  EXPECT_EQ(bad_status, 2);
  EXPECT_NE(bad.find("unknown argument: --speed=11"), std::string::npos) << bad;
}

}  // namespace
