#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "exercises/register_classes.hpp"
#include "media/testing/driver.hpp"
#include "poster/register_classes.hpp"
#include "shell/register_classes.hpp"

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

// A step that breaks a copy of the course: it edits one JSON file of it, named by its path inside
// the course's folder. Tables of broken cases hold these, each applied to a fresh copy.
inline std::function<void(const fs::path&)> edit_json(fs::path relative, std::function<void(nlohmann::json&)> edit) {
  return [relative = std::move(relative), edit = std::move(edit)](const fs::path& dir) {
    const fs::path f = dir / relative;
    auto doc = read_json(f);
    edit(doc);
    write_json(f, doc);
  };
}

// The same for unit `n`'s file.
inline std::function<void(const fs::path&)> edit_unit(int n, std::function<void(nlohmann::json&)> edit) {
  return edit_json(fs::path("units") / ("unit" + std::to_string(n) + ".json"), std::move(edit));
}

inline bool have_pictures() { return fs::is_regular_file(fs::path(COURSE_PICTURES_DIR) / "1f431.svg"); }

// A built package opened from its launcher with every class of the program and walked past the
// intro to the unit menu; null when it doesn't get there.
inline std::unique_ptr<media::testing::Driver> open_course_at_menu(const fs::path& package) {
  auto d = std::make_unique<media::testing::Driver>(package, [](media::ClassRegistry& r) {
    course::register_shell_classes(r);
    course::register_poster_classes(r);
    course::register_exercise_classes(r);
  });
  if (!d->open(COURSE_LAUNCHER)) return nullptr;
  d->settle();
  d->advance(7);
  if (!d->click("mainIntro_mc/skip_btn")) return nullptr;
  d->settle();
  return d;
}

// The package the build made, shared by the tests of the run (read only), at its unit menu.
inline std::unique_ptr<media::testing::Driver> open_built_course_at_menu() {
  return open_course_at_menu(COURSE_PACKAGE);
}

}  // namespace course_test
