/*
 * Tests the installed tree as a user would meet it. One test runs the program on a virtual screen,
 * takes screenshots until enough colours appear, then ends it and reads its log to see which
 * content folder it used. The others don't start the program: they pass the desktop entry and
 * metainfo to their validators, and check that file names and contents agree on one application
 * id. Screenshots, logs and tool output go to a temp folder per process, while the installed tree
 * is only read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "child_process.hpp"
#include "png_image.hpp"
#include "xvfb_server.hpp"

// The tree `cmake --install` wrote under a DESTDIR (the fixture install_tree does it): the
// program started from there, with no flag, and the desktop files checked by their validators.
namespace {

namespace fs = std::filesystem;
using app_test::ChildProcess;
using app_test::on_path;
using app_test::PngImage;
using app_test::read_file;

const fs::path kTree = fs::path(COURSE_INSTALL_TREE) / "usr";

// Distinct colours on a grid of every 8th pixel: a drawn screen has hundreds, a blank one one.
std::size_t colours(const PngImage& image) {
  // The set drops repeats, so its size is the number of different colours. On a 1280 x 720 screen
  // the grid takes 160 x 90 = 14400 samples, enough to tell a picture from a blank screen without
  // reading every pixel.
  std::set<std::uint32_t> seen;
  for (int y = 0; y < image.height(); y += 8)
    for (int x = 0; x < image.width(); x += 8) seen.insert(image.pixel(x, y));
  return seen.size();
}

struct InstalledProgram : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("installed-program-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // What a validator said, and whether it passed.
  std::pair<bool, std::string> run_validator(const std::string& command) {
    const std::string out = (dir / "validator.txt").string();
    // Both output streams go to the file, so a failed expectation can show the tool's own
    // messages.
    const bool ok = std::system((command + " >" + out + " 2>&1").c_str()) == 0;
    return {ok, read_file(out)};
  }
};

TEST_F(InstalledProgram, FindsItsContentWithNoFlagAndShowsTheIntro) {
  for (const char* tool : {"Xvfb", "import"})
    if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
  ASSERT_TRUE(fs::exists(kTree / "bin" / "english-course")) << "installed in " << kTree;
  // The display has to be up before the program starts, since its name goes into the program's
  // environment. Being declared first, it also outlives the program when the test returns early.
  app_test::XvfbServer x(1280, 720);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  const std::string log = (dir / "course.log").string();
  // No --content is given, so the program has to find the course from its own location. SDL's
  // dummy audio driver lets it run on a machine with no sound device.
  ChildProcess program({(kTree / "bin" / "english-course").string(), "--log=" + log},
                       {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER"},
                       (dir / "output.txt").string());
  ASSERT_TRUE(program.started());

  const std::string shot = (dir / "screen.png").string();
  const std::string grab = "DISPLAY=" + x.display() + " import -window root png:" + shot + " >/dev/null 2>&1";
  // The largest count so far is kept, so a plainer frame later on can't undo a good one.
  std::size_t most = 0;
  // Polls until a shot has 100 colours, the program exits or 30 seconds have passed. Watching the
  // program avoids the full wait after a crash at startup.
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       most < 100 && program.running() && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    // Every shot uses the same file name, so after a failed grab the file could still be the
    // previous picture.
    if (std::system(grab.c_str()) != 0) continue;
    PngImage image(shot);
    if (image.ok()) most = std::max(most, colours(image));
  }
  EXPECT_GE(most, 100u) << "the intro shows in colour, not a black screen; output: "
                        << read_file((dir / "output.txt").string()) << "\nlog: " << read_file(log);

  // The log is read only after the program has ended, so it is complete by then.
  program.signal(SIGTERM);
  EXPECT_EQ(program.wait(20), 0) << "the program ends cleanly when asked";
  const std::string text = read_file(log);
  // The expected path has no bin/.. in it, so the logged path must be the resolved one.
  EXPECT_NE(text.find("started: package " + (kTree / "share" / "english-course" / "content").string()),
            std::string::npos)
      << "the installed course, found relative to the program: " << text;
  EXPECT_NE(text.find("loaded movie intro"), std::string::npos) << text;
}

TEST_F(InstalledProgram, DesktopEntryAndMetainfoPassTheirValidators) {
  // COURSE_APP_ID is a string literal and is joined to the suffix next to it before the / operator
  // applies, so each path ends in one file name. --no-net keeps the metainfo check from depending
  // on a network.
  struct Case {
    const char* tool;
    std::string command;
  } cases[] = {
      {"desktop-file-validate",
       "desktop-file-validate " + (kTree / "share/applications" / COURSE_APP_ID ".desktop").string()},
      {"appstreamcli",
       "appstreamcli validate --no-net " + (kTree / "share/metainfo" / COURSE_APP_ID ".metainfo.xml").string()},
  };
  for (const auto& k : cases) {
    if (!on_path(k.tool)) {
      // A missing validator counts as a failure and not as a skip, and the loop goes on so that
      // the other tool still runs.
      ADD_FAILURE() << k.tool << " is not installed (scripts/setup installs it)";
      continue;
    }
    auto [ok, said] = run_validator(k.command);
    EXPECT_TRUE(ok) << k.command << ":\n" << said;
  }
}

TEST_F(InstalledProgram, EveryFileOfTheDesktopNamesTheOneApplicationId) {
  const std::string id = COURSE_APP_ID;
  EXPECT_TRUE(fs::exists(kTree / "share/icons/hicolor/scalable/apps" / (id + ".svg")));
  const std::string entry = read_file((kTree / "share/applications" / (id + ".desktop")).string());
  // The newlines on both sides make this match a whole line, so an Exec line with an argument
  // after the program name would fail.
  EXPECT_NE(entry.find("\nIcon=" + id + "\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nExec=english-course\n"), std::string::npos) << entry;
  const std::string metainfo = read_file((kTree / "share/metainfo" / (id + ".metainfo.xml")).string());
  EXPECT_NE(metainfo.find("<id>" + id + "</id>"), std::string::npos) << metainfo;
  // This element links the metainfo to the desktop entry by file name, so renaming one without the
  // other fails here.
  EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"), std::string::npos);
  for (const char* credit : {"share/english-course/CREDITS.txt", "share/english-course/content/CREDITS.txt",
                             "share/english-course/content/LICENSE-GRAPHICS.txt", "share/doc/english-course/copyright",
                             "share/man/man6/english-course.6.gz"})
    EXPECT_TRUE(fs::exists(kTree / credit)) << credit;
}

}  // namespace
