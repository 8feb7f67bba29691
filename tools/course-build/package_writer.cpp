/*
 * Each write goes through prepare, which makes the parent folders under the staging folder, and
 * commit then renames that folder into place. Staging is a sibling of the final folder because a
 * rename can't cross file systems. The order is to construct, write everything, then commit once;
 * a CourseError on the way leaves the destructor to clear the staging folder.
 */
#include "tools/course-build/package_writer.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include "tools/course-build/course_error.hpp"

namespace coursebuild {

namespace fs = std::filesystem;

PackageWriter::PackageWriter(fs::path final_folder) : final_(std::move(final_folder)) {
  // A path ending in a slash has an empty file name; without this step "out/" would get its
  // staging folder inside out instead of beside it.
  if (final_.filename().empty()) final_ = final_.parent_path();
  staging_ = final_.parent_path() / (final_.filename().string() + ".building-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(staging_, ec);
  fs::create_directories(staging_, ec);
  if (ec) throw CourseError(staging_.string() + ": cannot make the staging folder: " + ec.message());
}

PackageWriter::~PackageWriter() {
  // This stays false when commit throws, so staging is cleared then too.
  if (committed_) return;
  std::error_code ec;
  fs::remove_all(staging_, ec);
}

fs::path PackageWriter::prepare(const std::string& path) {
  const fs::path target = staging_ / path;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) throw CourseError(target.parent_path().string() + ": cannot make the folder: " + ec.message());
  return target;
}

void PackageWriter::write_movie(const std::string& movie_path, const nlohmann::json& document) {
  write_text(movie_path + ".movie", document.dump() + "\n");
}

void PackageWriter::write_text(const std::string& path, const std::string& text) {
  const fs::path target = prepare(path);
  std::ofstream out(target, std::ios::binary);
  out << text;
  // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in the
  // check below.
  out.close();
  if (!out) throw CourseError(target.string() + ": cannot be written");
}

void PackageWriter::copy_file(const fs::path& source, const std::string& path) {
  const fs::path target = prepare(path);
  std::error_code ec;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  if (ec) throw CourseError("cannot copy " + source.string() + " to " + target.string() + ": " + ec.message());
}

void PackageWriter::commit() {
  std::error_code ec;
  if (!fs::exists(final_, ec)) {
    fs::rename(staging_, final_, ec);
    if (ec) throw CourseError("cannot move " + staging_.string() + " to " + final_.string() + ": " + ec.message());
    committed_ = true;
    return;
  }
  // Swap the two folders in one step where the system can; otherwise move the old one aside
  // first. Either way the old package stays whole until the new one is complete.
  if (renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, final_.c_str(), RENAME_EXCHANGE) != 0) {
    const fs::path aside = final_.parent_path() / (final_.filename().string() + ".old-" + std::to_string(getpid()));
    fs::remove_all(aside, ec);
    fs::rename(final_, aside, ec);
    if (ec) throw CourseError("cannot move the old package " + final_.string() + " aside: " + ec.message());
    fs::rename(staging_, final_, ec);
    if (ec) {
      // A second error code keeps the reason of the failed move in ec for the message while the
      // old package is put back.
      std::error_code back;
      fs::rename(aside, final_, back);
      throw CourseError("cannot move " + staging_.string() + " to " + final_.string() + ": " + ec.message());
    }
    fs::remove_all(aside, ec);
  } else {
    fs::remove_all(staging_, ec);  // now the old package
  }
  committed_ = true;
}

}  // namespace coursebuild
