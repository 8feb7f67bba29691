#pragma once

#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/course-build/package_movie.hpp"

namespace coursebuild {

// Collects the library of one movie and the pictures it names, then writes the document.
class MovieBuilder {
 public:
  // Adds a library symbol; a name used twice is a fault of the builder, not of the course.
  void add_symbol(const std::string& name, nlohmann::json symbol);
  bool has_symbol(const std::string& name) const { return symbols_.contains(name); }
  // The movie-relative path of a Twemoji picture, recorded so the builder copies its file.
  std::string picture(const std::string& code_point);
  // Records that the MP3 at `package_path` says `text`, for the builder to make it. Throws
  // std::invalid_argument when that file already says another text.
  void add_speech(const std::string& package_path, const std::string& text);
  // The stage a first movie opens (size, frame rate, colour around it).
  void set_stage(nlohmann::json stage) { stage_ = std::move(stage); }
  // The movie at package path `path` (without its extension) whose root is `root_symbol`.
  PackageMovie finish(const std::string& path, const std::string& root_symbol) const;

 private:
  nlohmann::json symbols_ = nlohmann::json::object();
  nlohmann::json stage_;
  std::set<std::string> pictures_;
  std::map<std::string, std::string> speech_;
};

}  // namespace coursebuild
