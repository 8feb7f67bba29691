#pragma once

#include <string>

namespace coursebuild {

// The package folder a movie lies in, with its closing slash ("contents/mainScenes/units/unit7/"
// for ".../unit7/workbook"), or "" for a movie at the package's top: what the pictures and sounds
// a movie names are resolved against.
inline std::string folder_of(const std::string& movie_path) {
  const auto slash = movie_path.rfind('/');
  return slash == std::string::npos ? "" : movie_path.substr(0, slash + 1);
}

}  // namespace coursebuild
