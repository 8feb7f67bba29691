#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace coursebuild {

// One movie of the package: its package-relative path without the extension ("intro",
// "contents/mainScenes/units/unit7/poster"), its document, and the Twemoji pictures it
// names as "pics/<code point>.svg" beside it.
struct PackageMovie {
  std::string path;
  nlohmann::json document;
  std::set<std::string> pictures;
};

}  // namespace coursebuild
