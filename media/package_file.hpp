#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "media/package_rules.hpp"

namespace media {

class ContentPackage;

// An open package file: a regular file reached without following any symbolic link inside the
// package. Owns its descriptor.
class PackageFile {
 public:
  PackageFile() = default;
  PackageFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~PackageFile();
  PackageFile(PackageFile&& other) noexcept;
  PackageFile& operator=(PackageFile&& other) noexcept;
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  std::uint64_t size() const { return size_; }
  // Gives the descriptor away (to a library that closes it itself).
  int release();

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// The result of opening or reading a package file: the file or its bytes, or why not ("missing",
// "it is a symbolic link, ..."), in words that unusable_file() puts after the path.
struct OpenedFile {
  PackageFile file;
  std::string error;
  bool ok() const { return file.is_open(); }
};
struct ReadFile {
  std::optional<std::string> bytes;
  std::string error;
  bool ok() const { return bytes.has_value(); }
};

// Bytes read so far of a file, called after each piece.
using ReadProgress = std::function<void(std::uint64_t read_so_far)>;

// The only way the player reads its content. `package_path` is package-relative (as resolved
// by ContentPackage::resolve). Every folder and the file itself are opened without following
// symbolic links, so nothing outside the package is reached; only a regular file within the
// kind's size limit is accepted. Nothing here throws.
OpenedFile open_package_file(const ContentPackage& package, std::string_view package_path, FileKind kind);
ReadFile read_package_file(const ContentPackage& package, std::string_view package_path, FileKind kind,
                           const ReadProgress& progress = {});
// The whole of an opened file, with progress after each piece.
ReadFile read_opened_file(PackageFile& file, FileKind kind, const ReadProgress& progress = {});

}  // namespace media
