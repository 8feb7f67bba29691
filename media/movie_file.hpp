#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/content_package.hpp"
#include "media/movie.hpp"

namespace media {

// Reads and parses one movie of the package and sizes the assets it names. Progress is
// reported after the movie file and after each asset, never falling; the movie's `bytes`
// is the total. On failure `error` names the file and the place.
struct MovieFileResult {
  std::shared_ptr<Movie> movie;
  std::string error;
  std::vector<std::string> warnings;
};
MovieFileResult load_movie_file(const ContentPackage& package, const std::string& movie_path,
                                const std::function<void(std::uint64_t loaded, std::uint64_t total)>& progress = {});

}  // namespace media
