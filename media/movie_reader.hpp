#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace media {

struct Movie;

struct MovieReadResult {
  std::shared_ptr<Movie> movie;   // null on failure
  std::string error;              // "file:line:column: what" on failure
};

// Parses a movie document. `movie_path` is the package-relative movie path (no extension):
// relative asset paths inside are resolved against its folder; `file_name` names the file in
// error messages. Warnings that don't stop the movie (a placement of a missing symbol, an
// asset path that escapes the package) go to `warn`.
MovieReadResult read_movie(std::string_view text, const std::string& movie_path, const std::string& file_name,
                           const std::function<void(std::string_view)>& warn = {});

}  // namespace media
