// The real program on the sample course, in a window under Xvfb, clicked with xdotool and heard
// through SDL's disk audio driver: a press on a poster picture must be followed by its word.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "png_image.hpp"
#include "xvfb_server.hpp"

namespace {

namespace fs = std::filesystem;
using app_test::ChildProcess;
using app_test::on_path;
using app_test::read_file;

// The disk driver writes 44.1 kHz signed 16-bit stereo in real time.
constexpr std::uintmax_t bytes_per_second = 44100 * 2 * 2;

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
  bool wait_for_log(const std::string& log, const std::string& line, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (read_file(log).find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  static bool click(const std::string& display, int x, int y) {
    std::string line = "DISPLAY=" + display + " xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                       " click 1 >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
  }
};

TEST_F(CourseSound, APressOnAPosterPictureIsFollowedByItsWord) {
  // The screen is the stage's own size, so stage positions are screen positions.
  app_test::XvfbServer x(1280, 720);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  const std::string log = (dir / "course.log").string();
  const fs::path audio = dir / "audio.raw";
  ChildProcess program({COURSE_PROGRAM, "--content", COURSE_PACKAGE, "--log=" + log},
                       {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.string()},
                       (dir / "output.txt").string());
  ASSERT_TRUE(program.started());

  ASSERT_TRUE(wait_for_log(log, "loaded movie intro", 30)) << read_file((dir / "output.txt").string());
  std::this_thread::sleep_for(std::chrono::seconds(5));  // the Start button grows in
  ASSERT_TRUE(click(x.display(), 640, 585));              // Start
  ASSERT_TRUE(wait_for_log(log, "loaded movie menu1", 20)) << read_file(log);
  ASSERT_TRUE(click(x.display(), 334, 268));              // unit 2, "In the Living Room"
  ASSERT_TRUE(wait_for_log(log, "unit2/poster", 20)) << read_file(log);

  // The opening sentence (about 5.4 s) is heard, then the poster is quiet.
  std::this_thread::sleep_for(std::chrono::seconds(8));
  std::uintmax_t before_press = fs::file_size(audio);
  auto opening = loudness(audio, before_press > 8 * bytes_per_second ? before_press - 8 * bytes_per_second : 0);
  ASSERT_FALSE(opening.empty());
  EXPECT_GT(*std::max_element(opening.begin(), opening.end()), 500) << "the opening sentence was heard";
  EXPECT_LT(opening.back(), 50) << "the opening sentence has ended";

  ASSERT_TRUE(click(x.display(), 492, 277));  // the TV picture, word1 of unit 2 (about 1.4 s)
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  auto heard = loudness(audio, before_press);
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
