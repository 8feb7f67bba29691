/*
 * Gives each kind of file its size limit and name, puts refusals into words, and tests package
 * paths. Whether a path names a file of the package is decided by ContentPackage::resolve; the
 * functions here only explain its refusal or add stricter conditions. No state is kept, so they
 * can be called in any order.
 */
#include "media/package_rules.hpp"

#include <algorithm>

#include "media/content_package.hpp"

namespace media {

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

}  // namespace

std::uint64_t file_size_limit(FileKind kind) {
  switch (kind) {
    case FileKind::Movie:
      return 8 * kMiB;
    case FileKind::Picture:
      return 8 * kMiB;
    case FileKind::Sound:
      return 32 * kMiB;
  }
  return 0;
}

std::string_view file_kind_name(FileKind kind) {
  switch (kind) {
    case FileKind::Movie:
      return "movie";
    case FileKind::Picture:
      return "picture";
    case FileKind::Sound:
      return "sound";
  }
  return "file";
}

// The division drops any remainder: 8 MiB reads as "8", but a limit of 1.5 MiB would read as "1",
// so limits need to stay whole MiB.
std::string too_large_reason(FileKind kind) {
  return "it is larger than the " + std::to_string(file_size_limit(kind) / kMiB) + " MiB limit for a " +
         std::string(file_kind_name(kind));
}

std::string describe_unusable(std::string_view why) {
  // The match is on the exact text, so any other wording, even of a missing file, comes out as
  // "can't be used: ...".
  if (why == kMissingFile) return "is missing";
  return "can't be used: " + std::string(why);
}

std::string unusable_file(std::string_view path, std::string_view why) {
  return std::string(path) + " " + describe_unusable(why);
}

std::string unresolvable_reason(std::string_view folder, std::string_view relative) {
  if (ContentPackage::resolve(folder, relative)) return {};
  // The characters no file name of a package may hold come first: they are what the author has
  // to fix, whatever else the path does.
  if (relative.find('\0') != std::string_view::npos) return "has a NUL character in it";
  if (relative.find('\\') != std::string_view::npos) return "has a backslash in it (folders are separated by /)";
  if (!relative.empty() && relative.front() == '/')
    return "lies outside the package: it is an absolute path (package paths are relative to the movie's folder)";
  if (relative.find("://") != std::string_view::npos) return "is an address, not a file of the package";
  return "lies outside the package";
}

bool is_resolved_package_path(std::string_view package_path) {
  // Resolving must succeed and change nothing, so a path that resolve would rewrite is refused
  // too.
  const auto resolved = ContentPackage::resolve("", package_path);
  return resolved && *resolved == package_path;
}

bool is_web_requestable_path(std::string_view package_path) {
  if (!is_resolved_package_path(package_path)) return false;
  return std::none_of(package_path.begin(), package_path.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and non-ASCII
    // names would count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || c == ':' || c == '?' || c == '#' || c == '%';
  });
}

}  // namespace media
