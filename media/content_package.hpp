#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace media {

// The content package: a folder tree of movies and sounds addressed by relative paths.
// Content is outside input, so every path is confined to the package: an absolute path or one
// that climbs above the package root resolves to nothing and counts as a missing file.
class ContentPackage {
 public:
  static constexpr std::string_view kMovieExtension = ".movie";

  explicit ContentPackage(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  // Resolves `relative` against `folder` (package-relative, "" or ending in "/"), folding "."
  // and "..". Nothing for an empty, absolute or escaping path.
  static std::optional<std::string> resolve(std::string_view folder, std::string_view relative);

  // File of a package-relative path, and of a movie path (which carries no extension).
  std::filesystem::path file(std::string_view package_path) const;
  std::filesystem::path movie_file(std::string_view movie_path) const;

 private:
  std::filesystem::path root_;
};

}  // namespace media
