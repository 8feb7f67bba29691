#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/course-build/pages/pages.hpp"

namespace coursebuild {

// Collects the library of one movie and the pictures it names, then writes the document.
class MovieBuilder {
 public:
  // Adds a library symbol; a name used twice is a fault of the page code, not of the course.
  void add_symbol(const std::string& name, nlohmann::json symbol);
  bool has_symbol(const std::string& name) const { return symbols_.contains(name); }
  // The movie-relative path of a Twemoji picture, recorded so the builder copies its file.
  std::string picture(const std::string& code_point);
  BuiltMovie finish(const std::string& root_symbol) const;

 private:
  nlohmann::json symbols_ = nlohmann::json::object();
  std::set<std::string> pictures_;
};

}  // namespace coursebuild
