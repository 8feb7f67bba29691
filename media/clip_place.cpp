/*
 * Joins the movie's path, the movie extension and the clip's tree path, with "(no movie)" for a
 * missing movie.
 */
#include "media/clip_place.hpp"

#include "media/clip.hpp"
#include "media/content_package.hpp"
#include "media/movie.hpp"

namespace media {

std::string clip_place(const Clip& clip) {
  const std::string file =
      clip.movie() ? clip.movie()->path + std::string(ContentPackage::kMovieExtension) : std::string("(no movie)");
  return file + ": " + clip.path();
}

}  // namespace media
