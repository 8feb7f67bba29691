/*
 * Gives tests a throwaway folder on disk to fill with content, and small readers for a file's
 * bytes and the process's memory use.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace sdl_test {

// A content package in a fresh temporary folder, written file by file by the test and removed
// with it.
class ScratchPackage {
 public:
  explicit ScratchPackage(std::string_view name) {
    static int count = 0;
    root_ = std::filesystem::temp_directory_path() /
            (std::string(name) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    // The process id and counter keep running tests apart, but an id can come round again, so
    // leftovers of a killed run are cleared first.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~ScratchPackage() {
    // Takes the error code form so that a failed removal can't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would remove the same folder a second time, under the other's feet.
  ScratchPackage(const ScratchPackage&) = delete;
  ScratchPackage& operator=(const ScratchPackage&) = delete;

  const std::filesystem::path& root() const { return root_; }
  void write(const std::string& path, std::string_view bytes) const {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void folder(const std::string& path) const { std::filesystem::create_directories(root_ / path); }

 private:
  std::filesystem::path root_;
};

// Bytes of memory the process holds in RAM now.
inline std::uint64_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0, resident = 0;
  // The first two fields are total and resident size, counted in pages; if they can't be read, the
  // result is 0.
  statm >> pages >> resident;
  return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

inline std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace sdl_test
