#pragma once

#include <filesystem>
#include <string_view>

namespace fuzz {

// A content package folder of one fuzz process, made empty at start and removed at exit. The
// targets write the input's bytes into it as package files, so the code under test reads them
// the way it reads a real package. It lies under $COURSE_FUZZ_SCRATCH (scripts/fuzz points it
// at a memory file system), else /dev/shm, else the temporary folder.
class ScratchPackage {
 public:
  explicit ScratchPackage(std::string_view name);
  ~ScratchPackage();
  ScratchPackage(const ScratchPackage&) = delete;
  ScratchPackage& operator=(const ScratchPackage&) = delete;

  // The folder that holds the package (and things beside it that must stay out of reach).
  const std::filesystem::path& base() const { return base_; }
  // The package root, `base()/package`.
  const std::filesystem::path& root() const { return root_; }

  // Writes a package file, making its folders; replaces what was there.
  void write(std::string_view relative, std::string_view bytes) const;
  void make_folder(std::string_view relative) const;
  void make_link(std::string_view relative, const std::filesystem::path& target) const;

 private:
  std::filesystem::path base_;
  std::filesystem::path root_;
};

}  // namespace fuzz
