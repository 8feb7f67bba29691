/*
 * Finds symbols by name, null when absent, and cuts the movie's path after its last slash for its
 * folder.
 */
#include "media/movie.hpp"

namespace media {

const Symbol* Movie::symbol(std::string_view name) const {
  auto it = symbols.find(name);
  return it == symbols.end() ? nullptr : &it->second;
}

std::string Movie::folder() const {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace media
