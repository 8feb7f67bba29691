#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

#include "child_process.hpp"
#include "png_image.hpp"

namespace desktop_test {

// A folder of the test's own, gone when it ends.
struct ScratchFolder {
  std::filesystem::path path;
  explicit ScratchFolder(const std::string& name)
      : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

// Either renderer may differ from exact colours by a few steps (GL samples scaled textures).
inline bool near(std::uint32_t got, std::uint32_t want) { return app_test::near_colour(got, want, 6); }

// Runs an X11 tool on `display`; whether it succeeded.
inline bool run_x_tool(const std::string& display, const std::string& command) {
  const std::string line = "DISPLAY=" + display + " " + command + " >/dev/null 2>&1";
  return std::system(line.c_str()) == 0;
}

// Takes screenshots of the X screen until `ok` holds for one, for up to `seconds`, while the
// program runs.
inline bool screen_shows(const std::string& display, const std::string& shot, app_test::ChildProcess& program,
                         const std::function<bool(const app_test::PngImage&)>& ok, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end && program.running()) {
    if (run_x_tool(display, "import -window root png:" + shot)) {
      app_test::PngImage image(shot);
      if (image.ok() && ok(image)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}

// Waits until the file holds `text`, for up to `seconds`, while the program runs.
inline bool file_says(const std::string& file, const std::string& text, app_test::ChildProcess& program,
                      double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (app_test::read_file(file).find(text) != std::string::npos) return true;
    if (!program.running()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// How many times `fragment` occurs in the text.
inline int times_in(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

}  // namespace desktop_test
