#pragma once

#include <memory>
#include <string>

#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/sdl/sdl_platform.hpp"
#include "media/stage.hpp"
#include "media/threaded_movie_source.hpp"

namespace bench {

// A stage on the real backends showing a movie made from a JSON text, for benchmarks that
// need a screen of a given make-up.
struct BenchStage {
  media::ContentPackage package;
  media::Log log;
  media::sdl::MixerSound sound;
  media::sdl::SdlPlatform platform;
  media::ThreadedMovieSource movies;
  media::ClassRegistry classes;
  std::unique_ptr<media::Stage> stage;

  BenchStage(const std::string& package_root, const std::string& movie_json);
};

// A 1920 x 1080 movie of `count` SVG pictures of 128 px in rows, each at its own place.
std::string pictures_movie(int count);

}  // namespace bench
