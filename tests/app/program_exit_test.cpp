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
  void SetUp() override {
    dir = fs::temp_directory_path() / ("program-exit-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs the program to its end with no display; the exit status and what it printed.
  std::pair<int, std::string> run(const std::vector<std::string>& args, const std::string& program = COURSE_PROGRAM) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string out = (dir / "output.txt").string();
    ChildProcess p(argv, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, out);
    EXPECT_TRUE(p.started());
    auto status = p.wait(30);
    EXPECT_TRUE(status.has_value()) << "the program ends by itself";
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

TEST_F(ProgramExit, HelpAndBadArguments) {
  auto [help_status, help] = run({"--help"});
  EXPECT_EQ(help_status, 0);
  EXPECT_NE(help.find("--windowed"), std::string::npos) << help;
  auto [bad_status, bad] = run({"--speed=11"});
  EXPECT_EQ(bad_status, 2);
  EXPECT_NE(bad.find("unknown argument: --speed=11"), std::string::npos) << bad;
}

}  // namespace
