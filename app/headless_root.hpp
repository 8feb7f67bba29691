#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/headless_platform.hpp"
#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/publisher_settings.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/stage.hpp"
#include "media/threaded_movie_source.hpp"

namespace media {
class Clip;
class Log;
struct Movie;
}  // namespace media

namespace course_app {

// The program's real parts without a window or a desktop, for the snapshot tool and the
// benchmarks: SDL_mixer sound on whatever audio driver SDL is given, the loader thread, every
// behaviour class, and a platform that only logs. SDL is started by the caller. Whoever draws
// the stage brings a canvas or a window of its own.
class HeadlessRoot {
 public:
  // `program` names the caller in the log lines of clicks that would reach the desktop.
  HeadlessRoot(const std::filesystem::path& content, media::PublisherSettings publisher, media::Log& log,
               std::string program);
  HeadlessRoot(const HeadlessRoot&) = delete;
  HeadlessRoot& operator=(const HeadlessRoot&) = delete;

  media::Stage& stage() { return *stage_; }
  const media::ContentPackage& package() const { return package_; }
  media::Log& log() const { return log_; }
  media::sdl::MixerSound& sound() { return sound_; }
  media::ThreadedMovieSource& movies() { return movies_; }

  // Reads a movie of the package and shows it at the top of the tree. Null when it can't be
  // read, with `error` saying which file and why.
  std::shared_ptr<media::Clip> open(const std::string& movie_name, std::string& error);
  std::shared_ptr<media::Clip> open_launcher(std::string& error);
  // Shows a movie the caller made (a benchmark's screen from JSON text).
  std::shared_ptr<media::Clip> show(const std::shared_ptr<const media::Movie>& movie);

  // Hands what the loader thread produced to the slots until it has nothing left: a completed
  // movie may start loading another at once. Gives up after a minute, as a stuck load would.
  void finish_loads();
  // Frames of the stage's clock at its frame rate.
  void tick(int frames = 1);
  // Ticks, with every load finished before each, until nothing moves any more (at most a
  // minute of the stage's time).
  void settle();

 private:
  media::Log& log_;
  media::ContentPackage package_;
  media::sdl::MixerSound sound_;
  HeadlessPlatform platform_;
  media::ThreadedMovieSource movies_;
  media::ClassRegistry classes_;
  // Last, so it goes first: its clips hold channels and loads of the backends above.
  std::unique_ptr<media::Stage> stage_;
};

}  // namespace course_app
