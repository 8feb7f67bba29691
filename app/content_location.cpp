/*
 * Tries the possible content folders in order and returns either the first that serves or one line
 * on why none does. A folder that was asked for is the only one tried, with no falling back to the
 * places near the program. folder_problem() judges each place, and its words go straight into the
 * error line.
 */
#include "app/content_location.hpp"

namespace course_app {

namespace fs = std::filesystem;

namespace {

// What keeps a path from serving as the package folder; empty when nothing does.
std::string folder_problem(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  // Tested before `ec`, since status() may set that for a missing path too.
  if (st.type() == fs::file_type::not_found) return "doesn't exist";
  if (ec) return "can't be reached (" + ec.message() + ")";
  if (!fs::is_directory(st)) return "is a file, not a folder";
  // Opening the listing is the real test: status() also succeeds on a folder without read
  // permission.
  fs::directory_iterator listing(p, ec);
  if (ec) return "can't be read (" + ec.message() + ")";
  return "";
}

// Absolute and tidied as text: /opt/a/bin/../share becomes /opt/a/share.
fs::path shown(const fs::path& p) {
  std::error_code ec;
  fs::path full = fs::absolute(p, ec);
  return (ec ? p : full).lexically_normal();
}

}  // namespace

ContentLocation ContentLocation::find(const std::optional<std::string>& asked, const fs::path& program_folder,
                                      const fs::path& installed_relative) {
  if (asked) {
    const fs::path folder = *asked;
    const std::string problem = folder_problem(folder);
    if (problem.empty()) return {folder, ""};
    return {{}, "no content package: the folder " + shown(folder).string() + " given by --content " + problem};
  }
  std::string looked;
  for (const fs::path& place : {program_folder / "content", program_folder / installed_relative}) {
    const fs::path folder = shown(place);
    const std::string problem = folder_problem(folder);
    if (problem.empty()) return {folder, ""};
    looked += (looked.empty() ? "" : "; ") + folder.string() + " " + problem;
  }
  return {{}, "no content package (--content DIR names one): looked in " + looked};
}

}  // namespace course_app
