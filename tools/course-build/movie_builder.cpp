/*
 * Gathers one movie's symbols, picture code points and spoken texts while a screen is built;
 * finish then copies them into a PackageMovie.
 */
#include "tools/course-build/movie_builder.hpp"

#include <cassert>
#include <stdexcept>

namespace coursebuild {

void MovieBuilder::add_symbol(const std::string& name, nlohmann::json symbol) {
  assert(!symbols_.contains(name) && "a movie built two symbols of one name");
  symbols_[name] = std::move(symbol);
}

std::string MovieBuilder::picture(const std::string& code_point) {
  pictures_.insert(code_point);
  return "pics/" + code_point + ".svg";
}

void MovieBuilder::add_speech(const std::string& package_path, const std::string& text) {
  auto [it, added] = speech_.emplace(package_path, text);
  // emplace keeps an existing entry, so recording the same text again does no harm.
  if (!added && it->second != text)
    throw std::invalid_argument("\"" + text + "\" and \"" + it->second + "\" would both be said by " + package_path);
}

PackageMovie MovieBuilder::finish(const std::string& path, const std::string& root_symbol) const {
  // The root symbol has to be added before finish is called.
  assert(symbols_.contains(root_symbol));
  nlohmann::json document = {
      {"format", "course-movie"}, {"version", 1}, {"root", root_symbol}, {"symbols", symbols_}};
  // The stage entry is written only if set_stage was called.
  if (!stage_.is_null()) document["stage"] = stage_;
  return PackageMovie{path, std::move(document), pictures_, speech_};
}

}  // namespace coursebuild
