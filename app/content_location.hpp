#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace course_app {

// Where the content package is: the folder given by --content; else content/ beside the
// program (the build tree); else the installed package at `installed_relative` from the
// program's folder (../share/english-course/content), so an installed tree can be moved.
// Only readable folders count. When none does, `error` is one line naming every place looked
// at and what is wrong with each.
struct ContentLocation {
  std::filesystem::path folder;
  std::string error;

  static ContentLocation find(const std::optional<std::string>& asked, const std::filesystem::path& program_folder,
                              const std::filesystem::path& installed_relative);
};

}  // namespace course_app
