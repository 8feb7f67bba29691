#pragma once

#include <string>
#include <string_view>

#include "media/content_package.hpp"
#include "media/package_file.hpp"

namespace content_check {

// Whether the player could use a package file, found the way the player finds it
// (open_package_file): empty when it could, else what follows the file's name in a report
// line ("is missing", "can't be used: it is a symbolic link, ...").
inline std::string file_problem(const media::ContentPackage& package, std::string_view package_path,
                                media::FileKind kind) {
  auto opened = media::open_package_file(package, package_path, kind);
  return opened.ok() ? std::string() : media::describe_unusable(opened.error);
}

}  // namespace content_check
