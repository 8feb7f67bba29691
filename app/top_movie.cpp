/*
 * Loads one movie file, and on failure returns null with a message naming the movie, its file and
 * the reason.
 */
#include "app/top_movie.hpp"

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie_file.hpp"

namespace course_app {

std::shared_ptr<const media::Movie> read_top_movie(const media::ContentPackage& package, const std::string& name,
                                                   media::Log& log, std::string& error) {
  auto read = media::load_movie_file(package, name);
  // Logged before the result is checked, so a failed read's warnings are kept too.
  for (const auto& w : read.warnings) log.line(w);
  if (!read.movie)
    error = "\"" + name + "\" can't be read from " + package.movie_file(name).string() + ": " + read.error;
  return read.movie;
}

}  // namespace course_app
