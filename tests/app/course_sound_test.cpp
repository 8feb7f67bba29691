// The real program on the sample course, in a window under Xvfb, clicked with xdotool and heard
// through SDL's disk audio driver: a press on a poster picture must be followed by its word.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "course_click_points.hpp"
#include "png_image.hpp"
#include "xvfb_server.hpp"

namespace {

namespace fs = std::filesystem;
using app_test::ChildProcess;
using app_test::on_path;
using app_test::read_file;

// The disk driver writes 44.1 kHz signed 16-bit stereo in real time, silence included, so the
// file's size is a clock and its samples are what a child hears.

// Root mean square of the left channel of each 50 ms window of the file from `offset` on.
std::vector<double> loudness(const fs::path& file, std::uintmax_t offset) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset & ~std::uintmax_t{3}));
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t window = 44100 / 20;
  std::vector<double> out;
  for (std::size_t start = 0; (start + window) * 4 <= bytes.size(); start += window) {
    double sum = 0;
    for (std::size_t i = start; i < start + window; ++i) {
      auto lo = static_cast<unsigned char>(bytes[i * 4]), hi = static_cast<unsigned char>(bytes[i * 4 + 1]);
      double v = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
      sum += v * v;
    }
    out.push_back(std::sqrt(sum / static_cast<double>(window)));
  }
  return out;
}

// Whether the sound from some window on was loud and has since been quiet for half a second:
// a sentence or a word heard to its end.
bool heard_to_its_end(const std::vector<double>& windows) {
  constexpr std::size_t kQuietWindows = 10;
  const auto loud = std::find_if(windows.begin(), windows.end(), [](double v) { return v > 500; });
  if (loud == windows.end() || windows.end() - loud < static_cast<std::ptrdiff_t>(kQuietWindows)) return false;
  return std::all_of(windows.end() - kQuietWindows, windows.end(), [](double v) { return v < 50; });
}

struct CourseSound : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    dir = fs::temp_directory_path() / ("course-sound-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
  // Polls every 50 ms until `done` holds, at most `seconds`.
  template <typename Done>
  static bool wait_until(Done done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  static bool logged(const std::string& log, const std::string& line) {
    return read_file(log).find(line) != std::string::npos;
  }
  static bool click(const std::string& display, media::Point at) {
    std::string line = "DISPLAY=" + display + " xdotool mousemove " + std::to_string(std::lround(at.x)) + " " +
                       std::to_string(std::lround(at.y)) + " click 1 >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
  }
  // Clicks at `at` every 300 ms until the log shows `line` (a button that is still growing in
  // takes no click), at most `seconds`.
  static bool click_until_logged(const std::string& display, media::Point at, const std::string& log,
                                 const std::string& line, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (!click(display, at)) return false;
      if (wait_until([&] { return logged(log, line); }, 0.3)) return true;
    }
    return false;
  }
};

TEST_F(CourseSound, APressOnAPosterPictureIsFollowedByItsWord) {
  // Unit 2, "In the Living Room"; its word1 is the TV (about 1.4 s).
  const auto at = app_test::CourseClickPoints::find(COURSE_PACKAGE, COURSE_LAUNCHER, 2, 1);
  ASSERT_TRUE(at.missing.empty()) << "walking the package headless found no " << at.missing;
  // The screen is the stage's own size, so stage positions are screen positions.
  app_test::XvfbServer x(at.stage_width, at.stage_height);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  const std::string log = (dir / "course.log").string();
  const fs::path audio = dir / "audio.raw";
  ChildProcess program({COURSE_PROGRAM, "--content", COURSE_PACKAGE, "--log=" + log},
                       {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.string()},
                       (dir / "output.txt").string());
  ASSERT_TRUE(program.started());

  ASSERT_TRUE(wait_until([&] { return logged(log, "loaded movie intro"); }, 30))
      << read_file((dir / "output.txt").string());
  ASSERT_TRUE(click_until_logged(x.display(), at.start, log, "loaded movie menu1", 20)) << read_file(log);
  ASSERT_TRUE(click_until_logged(x.display(), at.unit, log, "unit2/poster", 20)) << read_file(log);

  // The opening sentence (about 5.4 s) is heard, then the poster is quiet.
  std::error_code ec;
  const std::uintmax_t size_now = fs::file_size(audio, ec);
  const std::uintmax_t poster_shown = ec ? 0 : size_now;
  std::vector<double> opening;
  const bool opening_ended = wait_until([&] { return heard_to_its_end(opening = loudness(audio, poster_shown)); }, 20);
  ASSERT_FALSE(opening.empty()) << "the program wrote no sound to " << audio;
  EXPECT_GT(*std::max_element(opening.begin(), opening.end()), 500) << "the opening sentence was heard";
  ASSERT_TRUE(opening_ended) << "the opening sentence has ended";

  const std::uintmax_t before_press = fs::file_size(audio);
  ASSERT_TRUE(click(x.display(), at.word));
  std::vector<double> heard;
  wait_until([&] { return heard_to_its_end(heard = loudness(audio, before_press)); }, 10);
  std::size_t first_loud = heard.size(), loud_windows = 0;
  for (std::size_t i = 0; i < heard.size(); ++i)
    if (heard[i] > 500) {
      first_loud = std::min(first_loud, i);
      ++loud_windows;
    }
  ASSERT_LT(first_loud, heard.size()) << "the word was heard";
  EXPECT_GE(loud_windows, 8u) << "a word's length of sound, not a click";
  EXPECT_LT(loud_windows, 40u) << "one word, not the opening sentence again";

  program.signal(SIGTERM);
  EXPECT_EQ(program.wait(20), 0);
}

}  // namespace
