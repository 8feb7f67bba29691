/*
 * Gathers a movie's symbols and picture names, then wraps them in one document; finish copies both
 * and leaves the builder unchanged.
 */
#include "tools/course-build/pages/movie_builder.hpp"

#include <cassert>

namespace coursebuild {

void MovieBuilder::add_symbol(const std::string& name, nlohmann::json symbol) {
  assert(!symbols_.contains(name) && "a page built two symbols of one name");
  symbols_[name] = std::move(symbol);
}

std::string MovieBuilder::picture(const std::string& code_point) {
  // A set, so a picture used by several symbols is listed once.
  pictures_.insert(code_point);
  return "pics/" + code_point + ".svg";
}

BuiltMovie MovieBuilder::finish(const std::string& root_symbol) const {
  assert(symbols_.contains(root_symbol));
  nlohmann::json document = {
      {"format", "course-movie"}, {"version", 1}, {"root", root_symbol}, {"symbols", symbols_}};
  return BuiltMovie{std::move(document), pictures_};
}

}  // namespace coursebuild
