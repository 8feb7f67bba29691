#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "media/testing/driver.hpp"
#include "shell/unit_menu.hpp"
#include "shell/tab_screen.hpp"
#include "shell/register_classes.hpp"

namespace course::testing {

// The shell's fixture package, laid out as the real one.
inline std::filesystem::path shell_fixtures() { return std::filesystem::path(COURSE_FIXTURES) / "shell"; }

// A file's whole text, as a test reads a fixture movie before writing a broken copy of it.
inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A copy of the fixture package in a fresh temporary folder, for tests that break a file.
class ScratchPackage {
 public:
  explicit ScratchPackage(std::string_view test_name);
  ~ScratchPackage();
  ScratchPackage(const ScratchPackage&) = delete;
  ScratchPackage& operator=(const ScratchPackage&) = delete;

  const std::filesystem::path& root() const { return root_; }
  void write(std::string_view relative, std::string_view contents) const;
  void remove(std::string_view relative) const;

 private:
  std::filesystem::path root_;
};

// The test driver with the shell's classes registered, and the steps tests share: opening the
// menu as the intro hands it over, opening screens from it, reading back what shows.
class ShellDriver : public media::testing::Driver {
 public:
  explicit ShellDriver(std::filesystem::path package = shell_fixtures())
      : Driver(std::move(package), [](media::ClassRegistry& r) { register_shell_classes(r); },
               {.launcher_movie = "main",
                .website = "https://example.test/course",
                .sales_email = "sales@example.test"}) {}

  // Opens "menu1" at the top of the stage and calls its init, as the intro does once the menu
  // has loaded. The menu opens its screens in its own slots and hands them their way back, as
  // in the full chain.
  UnitMenu& open_menu();
  UnitMenu& menu();
  media::Clip& menu_clip();
  // Clicks a menu button (a path below mainMenu_mc) and lets the screen it opens load.
  bool open_from_menu(std::string_view button);
  // The tab screen shown in the named slot of the menu, or null.
  TabScreen* tab_in(std::string_view slot);
  // Path of the movie a slot shows ("" when it shows none).
  static std::string movie_in(const media::Clip* slot);
  // Files of the sounds still playing.
  std::vector<std::string> playing() { return sound().now_playing(); }
  static int count_named(const media::Clip& parent, std::string_view name);
};

}  // namespace course::testing
