#pragma once

#include <string>

#include "app/headless_root.hpp"
#include "media/log.hpp"

namespace bench {

// The headless root showing a movie made from a JSON text, for benchmarks that need a screen
// of a given make-up.
struct BenchStage {
  media::Log log;
  course_app::HeadlessRoot root;

  BenchStage(const std::string& package_root, const std::string& movie_json);
};

// A 1920 x 1080 movie of `count` SVG pictures of 128 px in rows, each at its own place.
std::string pictures_movie(int count);

}  // namespace bench
