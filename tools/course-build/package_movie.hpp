#pragma once

#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace coursebuild {

// One movie of the package: its package-relative path without the extension ("intro",
// "contents/mainScenes/units/unit7/poster"), its document, and the Twemoji pictures it
// names as "pics/<code point>.svg" beside it, and the sentences it says that the builder
// makes, by the package path of each MP3.
struct PackageMovie {
  std::string path;
  nlohmann::json document;
  std::set<std::string> pictures;
  std::map<std::string, std::string> speech{};
};

// Where the movies of a unit and of a review lie in the package.
inline std::string unit_folder(int unit) { return "contents/mainScenes/units/unit" + std::to_string(unit); }
inline std::string review_movie_path(int review) { return "contents/mainScenes/review/review" + std::to_string(review); }

}  // namespace coursebuild
