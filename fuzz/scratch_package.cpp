/*
 * Lays out a package folder on disk and fills it with files, folders and links. The const members
 * change the disk and not the object, and they hand no file system error back to the caller.
 */
#include "fuzz/scratch_package.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

fs::path scratch_parent() {
  // A variable set to the empty string counts as unset.
  if (const char* dir = std::getenv("COURSE_FUZZ_SCRATCH"); dir && *dir) return dir;
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

}  // namespace

ScratchPackage::ScratchPackage(std::string_view name) {
  // The process id keeps parallel runs apart: "movie" in process 42 gives course-fuzz-movie-42.
  base_ = scratch_parent() / ("course-fuzz-" + std::string(name) + "-" + std::to_string(getpid()));
  root_ = base_ / "package";
  std::error_code ec;
  // A killed process leaves its folder behind, and process ids come round again.
  fs::remove_all(base_, ec);
  fs::create_directories(root_);
}

ScratchPackage::~ScratchPackage() {
  std::error_code ec;
  fs::remove_all(base_, ec);
}

void ScratchPackage::write(std::string_view relative, std::string_view bytes) const {
  // The path is not confined to root_: "../secret.svg" lands in base_, beside the package.
  const fs::path file = root_ / relative;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ScratchPackage::make_folder(std::string_view relative) const {
  std::error_code ec;
  fs::create_directories(root_ / relative, ec);
}

void ScratchPackage::make_link(std::string_view relative, const fs::path& target) const {
  const fs::path link = root_ / relative;
  std::error_code ec;
  fs::create_directories(link.parent_path(), ec);
  // create_symlink() fails where the name already exists.
  fs::remove(link, ec);
  fs::create_symlink(target, link, ec);
}

}  // namespace fuzz
