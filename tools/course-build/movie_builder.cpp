#include "tools/course-build/movie_builder.hpp"

#include <cassert>

namespace coursebuild {

void MovieBuilder::add_symbol(const std::string& name, nlohmann::json symbol) {
  assert(!symbols_.contains(name) && "a movie built two symbols of one name");
  symbols_[name] = std::move(symbol);
}

std::string MovieBuilder::picture(const std::string& code_point) {
  pictures_.insert(code_point);
  return "pics/" + code_point + ".svg";
}

PackageMovie MovieBuilder::finish(const std::string& path, const std::string& root_symbol) const {
  assert(symbols_.contains(root_symbol));
  nlohmann::json document = {
      {"format", "course-movie"}, {"version", 1}, {"root", root_symbol}, {"symbols", symbols_}};
  if (!stage_.is_null()) document["stage"] = stage_;
  return PackageMovie{path, std::move(document), pictures_};
}

}  // namespace coursebuild
