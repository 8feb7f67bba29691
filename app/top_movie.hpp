#pragma once

#include <memory>
#include <string>

namespace media {
class ContentPackage;
class Log;
struct Movie;
}  // namespace media

namespace course_app {

// Reads a movie of the package to show at the top of the tree (the launcher, or the movie a
// tool was asked for), its warnings written to the log. Null when it can't be read; `error`
// then tells which file and why: "\"main\" can't be read from /…/main.movie: …".
std::shared_ptr<const media::Movie> read_top_movie(const media::ContentPackage& package, const std::string& name,
                                                   media::Log& log, std::string& error);

}  // namespace course_app
