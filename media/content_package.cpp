#include "media/content_package.hpp"

#include <vector>

namespace media {

std::optional<std::string> ContentPackage::resolve(std::string_view folder, std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || (!folder.empty() && folder.front() == '/')) return std::nullopt;
  for (std::string_view part : {folder, relative})
    if (part.find('\\') != std::string_view::npos || part.find('\0') != std::string_view::npos) return std::nullopt;

  std::vector<std::string_view> parts;
  auto fold = [&](std::string_view text) {
    while (!text.empty()) {
      auto slash = text.find('/');
      std::string_view name = text.substr(0, slash);
      text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
      if (name.empty() || name == ".") continue;
      if (name == "..") {
        if (parts.empty()) return false;
        parts.pop_back();
      } else {
        parts.push_back(name);
      }
    }
    return true;
  };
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
