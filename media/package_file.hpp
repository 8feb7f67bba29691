#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace media {

class ContentPackage;

// What a package file is read as. Each kind has its own size limit, so a huge or endless file
// is refused before it is read.
enum class FileKind { Movie, Picture, Sound };

// Largest file accepted of each kind, in bytes.
std::uint64_t file_size_limit(FileKind kind);
std::string_view file_kind_name(FileKind kind);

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

// What follows a file's name when it can't be used: "is missing" or "can't be used: <why>".
// The player's log and the content checker both say it this way.
std::string describe_unusable(std::string_view why);
// "<path> is missing", "<path> can't be used: <why>".
std::string unusable_file(std::string_view path, std::string_view why);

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
