#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/content_package.hpp"
#include "media/movie.hpp"
#include "media/movie_cost.hpp"

namespace media {

// A picture or sound a movie names that can't be used, and why (in package_file's words).
struct UnusableAsset {
  std::string path;   // package-relative
  std::string why;
};

// What loading one movie gave: the movie, or an error naming the file and the place; the
// warnings that did not stop it (the reader's, then one line per asset that can't be used).
struct MovieFileResult {
  std::shared_ptr<Movie> movie;
  std::string error;
  std::vector<std::string> warnings;
  std::vector<UnusableAsset> unusable_assets;   // each also has its line in `warnings`
  // What the movie asks of a screen, once it parsed: also when it was refused for it.
  std::optional<MovieCost> cost;
};

using LoadProgress = std::function<void(std::uint64_t loaded, std::uint64_t total)>;
// Asked before each asset is read: true stops the load (no movie, error "cancelled").
using LoadCancelled = std::function<bool()>;

// Reads and parses one movie of the package, then reads every picture and sound it names into
// the movie's asset_bytes, so that showing it reads nothing more from disk. A movie that asks
// more of a screen than MovieCost allows is refused before any of its assets is read. Every
// file goes through read_package_file: no link is followed, only regular files within their
// kind's size limit are read, and nothing throws.
//
// Progress: while the movie file itself is read the total is not known yet and is reported as
// 0. Then every asset is opened, which fixes the total (the movie file and every asset that
// opened); from there on `loaded` climbs piece by piece against that total, never falls, and
// ends at it. An asset that fails part-way counts as gone through. The movie's `bytes` is the
// total.
MovieFileResult load_movie_file(const ContentPackage& package, const std::string& movie_path,
                                const LoadProgress& progress = {}, const LoadCancelled& cancelled = {});

}  // namespace media
