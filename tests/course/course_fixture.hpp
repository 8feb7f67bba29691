#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace course_test {

namespace fs = std::filesystem;

// A new, empty folder for this test process alone: ctest runs every test in its own process,
// many at once, so each process works in folders named after it and removes them at exit.
inline fs::path fresh_folder(const std::string& name) {
  struct Made {
    std::vector<fs::path> folders;
    ~Made() {
      std::error_code ec;
      for (const auto& f : folders) fs::remove_all(f, ec);
    }
  };
  static Made made;
  const fs::path p = fs::path(COURSE_TEST_WORK) / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  made.folders.push_back(p);
  return p;
}

inline nlohmann::json read_json(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

inline void write_json(const fs::path& file, const nlohmann::json& doc) {
  std::ofstream out(file);
  out << doc.dump(2);
}

// A copy of the sample course that a test may break.
inline fs::path copy_of_course(const std::string& name) {
  const fs::path dir = fresh_folder(name);
  fs::copy(COURSE_SOURCE_DIR, dir, fs::copy_options::recursive);
  return dir;
}

inline bool have_pictures() { return fs::is_regular_file(fs::path(COURSE_PICTURES_DIR) / "1f431.svg"); }

}  // namespace course_test
