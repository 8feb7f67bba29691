#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace course_test {

namespace fs = std::filesystem;

// A fresh, empty folder for one test under the build tree.
inline fs::path fresh_folder(const std::string& name) {
  const fs::path p = fs::path(COURSE_TEST_WORK) / name;
  fs::remove_all(p);
  fs::create_directories(p);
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
