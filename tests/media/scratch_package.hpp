#pragma once

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "media/content_package.hpp"

namespace scratch {

namespace fs = std::filesystem;

// A package written by the test in a fresh temporary folder, beside a folder "outside" that
// the player must never open: links in the package point there.
class ScratchPackage {
 public:
  ScratchPackage() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    base_ = fs::temp_directory_path() /
            ("scratch-" + std::to_string(getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    fs::remove_all(base_);
    fs::create_directories(root());
    fs::create_directories(outside());
  }
  ~ScratchPackage() {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  ScratchPackage(const ScratchPackage&) = delete;
  ScratchPackage& operator=(const ScratchPackage&) = delete;

  fs::path root() const { return base_ / "pkg"; }
  fs::path outside() const { return base_ / "outside"; }
  media::ContentPackage package() const { return media::ContentPackage(root()); }

  void write(const std::string& relative, std::string_view text) const { write_file(root() / relative, text); }
  void write_outside(const std::string& name, std::string_view text) const { write_file(outside() / name, text); }
  void link(const std::string& relative, const fs::path& target) const {
    make_parent(root() / relative);
    fs::create_symlink(target, root() / relative);
  }
  void folder(const std::string& relative) const { fs::create_directories(root() / relative); }
  void fifo(const std::string& relative) const {
    make_parent(root() / relative);
    ASSERT_EQ(mkfifo((root() / relative).c_str(), 0600), 0);
  }
  // A file of `size` bytes that takes no room on disk: one byte at its end.
  void sparse(const std::string& relative, std::uint64_t size) const {
    make_parent(root() / relative);
    std::ofstream out(root() / relative, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(size - 1));
    out.put('x');
  }

 private:
  static void make_parent(const fs::path& file) { fs::create_directories(file.parent_path()); }
  static void write_file(const fs::path& file, std::string_view text) {
    make_parent(file);
    std::ofstream(file, std::ios::binary) << text;
  }
  fs::path base_;
};

// A movie whose root places each picture once and plays each sound from its timeline.
inline std::string movie_naming(const std::vector<std::string>& pictures, const std::vector<std::string>& sounds = {}) {
  std::string children, timeline;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (i) children += ",";
    children += R"({"name": "picture)" + std::to_string(i) + R"(", "image": {"path": ")" + pictures[i] +
                R"(", "width": 10, "height": 10}})";
  }
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (i) timeline += ",";
    timeline += R"({"frame": 1, "path": ")" + sounds[i] + R"("})";
  }
  return R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {"Root": {"children": [)" + children +
         R"(], "sounds": [)" + timeline + "]}}}";
}

// Whether anything opened a file in a folder while it was watched (inotify).
class OpenWatch {
 public:
  explicit OpenWatch(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS);
  }
  ~OpenWatch() {
    if (fd_ >= 0) close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  // Whether the watch sees an open: reads `probe` (a file in the folder) and looks.
  bool sees_opens(const fs::path& probe) {
    if (fd_ < 0) return false;
    std::ifstream(probe).get();
    return !opened().empty();
  }
  // Names of the files opened or read since the last call.
  std::vector<std::string> opened() {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        names.emplace_back(e->len ? e->name : "(the folder)");
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return names;
  }

 private:
  int fd_;
};

}  // namespace scratch
