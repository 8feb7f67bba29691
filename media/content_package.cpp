/*
 * Turns path names found in content into normalised package paths, and those into files under the
 * root. resolve() works on the text alone and never looks at the disk. file() and movie_file()
 * only append to the root, so the confinement to the package rests on passing them paths that came
 * through resolve().
 */
#include "media/content_package.hpp"

#include <algorithm>
#include <vector>

namespace media {

namespace {
// "scheme://...": an address on the web or elsewhere, which content can't name as a file of its
// package (folding its slashes would make "http:/host/..." of it, a file nobody meant).
bool is_address(std::string_view path) {
  const auto colon = path.find("://");
  // Ruling out position 0 also guarantees that the scheme has a first character to read below.
  if (colon == std::string_view::npos || colon == 0) return false;
  auto scheme_char = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  };
  const std::string_view scheme = path.substr(0, colon);
  const char first = scheme.front();
  return ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) &&
         std::all_of(scheme.begin(), scheme.end(), scheme_char);
}
}  // namespace

std::optional<std::string> ContentPackage::resolve(std::string_view folder, std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || (!folder.empty() && folder.front() == '/')) return std::nullopt;
  for (std::string_view part : {folder, relative})
    if (part.find('\\') != std::string_view::npos || part.find('\0') != std::string_view::npos) return std::nullopt;
  if (is_address(relative)) return std::nullopt;

  std::vector<std::string_view> parts;
  // Both calls push onto the same parts, so the folder has to be folded first for ".." in the
  // relative path to climb out of it.
  auto fold = [&](std::string_view text) {
    while (!text.empty()) {
      auto slash = text.find('/');
      std::string_view name = text.substr(0, slash);
      text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
      if (name.empty() || name == ".") continue;
      if (name == "..") {
        // From "a/b/", "../c" gives "a/c", while "../../../c" runs out of parts and fails, even if
        // later names would lead back in.
        if (parts.empty()) return false;
        parts.pop_back();
      } else {
        parts.push_back(name);
      }
    }
    return true;
  };
  // No parts left means the path names the root itself, as "a/.." does, not a file.
  if (!fold(folder) || !fold(relative) || parts.empty()) return std::nullopt;

  std::string out;
  for (auto name : parts) {
    if (!out.empty()) out += '/';
    out += name;
  }
  return out;
}

std::filesystem::path ContentPackage::file(std::string_view package_path) const { return root_ / package_path; }

std::filesystem::path ContentPackage::movie_file(std::string_view movie_path) const {
  return root_ / (std::string(movie_path) + std::string(kMovieExtension));
}

}  // namespace media
