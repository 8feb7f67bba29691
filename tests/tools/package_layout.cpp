/*
 * Builds a throwaway package on disk and deletes it with the object. The clean fixture is copied
 * first, because its unit, review and song are then the sources for the numbered copies.
 */
#include "package_layout.hpp"

#include <atomic>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::atomic<int> made{0};

void copy_into(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

PackageLayout::PackageLayout() {
  // Process id and counter keep parallel runs and several packages of one process apart: the third
  // one made ends in "-2".
  root_ = fs::temp_directory_path() /
          ("content-check-" + std::to_string(::getpid()) + "-" + std::to_string(made.fetch_add(1)));
  fs::remove_all(root_);
  fs::create_directories(root_);
  fs::copy(COURSE_FIXTURES "/checker/clean", root_, fs::copy_options::recursive);

  const fs::path unit1 = root_ / "contents/mainScenes/units/unit1";
  for (int unit = 2; unit <= 45; ++unit) {
    const fs::path unit_dir = root_ / ("contents/mainScenes/units/unit" + std::to_string(unit));
    fs::create_directories(unit_dir);
    fs::copy(unit1, unit_dir, fs::copy_options::recursive);
    // Unit 25 is the only copy that loses its workbook.
    if (unit == 25) fs::remove(unit_dir / "workbook.movie");
  }
  for (int r = 2; r <= 8; ++r)
    copy_into(root_ / "contents/mainScenes/review/review1.movie",
              root_ / ("contents/mainScenes/review/review" + std::to_string(r) + ".movie"));
  for (int s = 2; s <= 5; ++s)
    copy_into(root_ / "song/song1.movie", root_ / ("song/song" + std::to_string(s) + ".movie"));
}

PackageLayout::~PackageLayout() {
  std::error_code ec;
  // The error code overload doesn't throw when a file can't be removed, as a destructor must not.
  fs::remove_all(root_, ec);
}
