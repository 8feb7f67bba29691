/*
 * Runs the snapshot tool as a child process on fixture packages and reads back the PNG it wrote,
 * comparing its size and single pixels with exact colours. run() returns the exit status and
 * leaves the printed text in a file for output(). Refusals are told apart by status: 1 when the
 * content or movie isn't there, 2 when the arguments are at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "child_process.hpp"
#include "png_image.hpp"

namespace {

namespace fs = std::filesystem;
using app_test::ChildProcess;
using app_test::PngImage;

struct SnapshotTool : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("snapshot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  int run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{COURSE_SNAPSHOT};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess p(argv, {}, (dir / "output.txt").string());
    // A run that gives no status in time becomes -1000, which no test expects.
    return p.wait(60).value_or(-1000);
  }
  std::string output() const { return app_test::read_file((dir / "output.txt").string()); }
};

TEST_F(SnapshotTool, RendersTheProgramAfterScriptedClicks) {
  const std::string png = (dir / "menu.png").string();
  // The intro settles, a click on its skip button (480..600, 240..320) loads the menu.
  ASSERT_EQ(run({"--content", std::string(COURSE_FIXTURES) + "/sdl/program", "--settle", "--click", "540,280",
                 "--settle", "--out", png}),
            0)
      << output();
  PngImage image(png);
  // An unreadable PNG gives 0 for its width and pixels, so the checks below would only report
  // misleading colours.
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image.width(), 640);
  EXPECT_EQ(image.height(), 360);
  EXPECT_EQ(image.pixel(320, 180), 0xc040c0u) << "the menu's mark shows";
  EXPECT_EQ(image.pixel(20, 20), 0x3050d0u) << "the intro's second frame lies behind it";
}

TEST_F(SnapshotTool, RendersAMovieAtAnySizeWithBars) {
  const std::string png = (dir / "intro.png").string();
  ASSERT_EQ(run({"--content", std::string(COURSE_FIXTURES) + "/sdl/render", "--movie", "main", "--size", "800x700",
                 "--out", png}),
            0)
      << output();
  PngImage image(png);
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image.width(), 800);
  EXPECT_EQ(image.pixel(400, 10), 0x203040u) << "bar";
  EXPECT_EQ(image.pixel(140, 150), 0xe03020u) << "the red box at twice its size";
}

TEST_F(SnapshotTool, RefusesWhatItCantDo) {
  EXPECT_EQ(run({"--content", std::string(COURSE_FIXTURES) + "/sdl/render"}), 2) << "no --out";
  EXPECT_EQ(run({"--content", (dir / "none").string(), "--out", (dir / "x.png").string()}), 1);
  EXPECT_EQ(run({"--content", std::string(COURSE_FIXTURES) + "/sdl/render", "--movie", "absent", "--out",
                 (dir / "x.png").string()}),
            1);
  // Reads the text of the latest run, so this has to stay directly after the one with the absent
  // movie.
  EXPECT_NE(output().find("absent.movie"), std::string::npos) << output();
  // Content and output are both given here, which leaves the size as the reason for status 2.
  EXPECT_EQ(run({"--size", "big", "--content", ".", "--out", "x.png"}), 2);
}

}  // namespace
