#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/course_classes.hpp"
#include "app/log_sink.hpp"
#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie_file.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/sdl/software_canvas.hpp"
#include "media/stage.hpp"
#include "media/threaded_movie_source.hpp"
#include "tools/snapshot/snapshot_platform.hpp"
#include "tools/snapshot/snapshot_script.hpp"

#ifndef COURSE_LAUNCHER_MOVIE
#define COURSE_LAUNCHER_MOVIE "main"
#endif

namespace {

// Hands what the loader thread produced to the slots until it has nothing left: a completed
// movie may start loading another at once. Gives up after a minute, as a stuck load would.
void finish_loads(media::Stage& stage, media::ThreadedMovieSource& movies) {
  for (int waited = 0; waited < 60000; ++waited) {
    stage.deliver_loads();
    if (!movies.busy()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto script = snapshot::Script::parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!script.error.empty()) {
    std::cerr << "snapshot: " << script.error << "\n" << snapshot::Script::usage();
    return 2;
  }
  // No display and no sound card are needed.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  media::Log log;
  if (script.log && !course_app::attach_log(log, script.log_file)) {
    std::cerr << "snapshot: can't write the log to " << script.log_file << "\n";
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(script.content, ec)) {
    std::cerr << "snapshot: no content package in " << script.content << "\n";
    return 1;
  }
  media::ContentPackage package(script.content);
  const std::string name = script.movie.empty() ? COURSE_LAUNCHER_MOVIE : script.movie;
  auto movie = media::load_movie_file(package, name);
  for (const auto& w : movie.warnings) log.line(w);
  if (!movie.movie) {
    std::cerr << "snapshot: the movie \"" << name << "\" can't be read from " << package.movie_file(name).string()
              << ": " << movie.error << "\n";
    return 1;
  }
  // A tool ends on SIGTERM and SIGINT like any other; SDL would only queue a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    std::cerr << "snapshot: SDL doesn't start: " << SDL_GetError() << "\n";
    return 1;
  }
  int status = 0;
  {
    media::sdl::MixerSound sound(package, log);
    snapshot::SnapshotPlatform platform(log);
    media::ThreadedMovieSource movies(package, log);
    media::ClassRegistry classes;
    course_app::register_course_classes(classes);
    media::StageServices services;
    services.package = &package;
    services.sound = &sound;
    services.platform = &platform;
    services.movies = &movies;
    services.classes = &classes;
    services.log = &log;
    media::Stage stage(services);
    stage.show_root_movie(movie.movie);

    const double fps = stage.settings().fps > 0 ? stage.settings().fps : 24;
    for (const auto& step : script.steps) {
      finish_loads(stage, movies);
      switch (step.kind) {
        case snapshot::Step::Kind::Ticks:
          for (int i = 0; i < step.ticks; ++i) stage.tick(1.0 / fps);
          break;
        case snapshot::Step::Kind::Click:
          stage.pointer_down({step.x, step.y});
          stage.pointer_up({step.x, step.y});
          break;
        case snapshot::Step::Kind::Settle:
          for (int i = 0; i < static_cast<int>(fps * 60) && stage.animating(); ++i) {
            finish_loads(stage, movies);
            stage.tick(1.0 / fps);
          }
          break;
      }
    }
    finish_loads(stage, movies);
    sound.stop_all();

    int w = script.width > 0 ? script.width : stage.settings().width;
    int h = script.height > 0 ? script.height : stage.settings().height;
    media::sdl::SoftwareCanvas canvas(w, h, package, log);
    std::string error;
    if (!canvas.ok()) {
      std::cerr << "snapshot: no software renderer: " << SDL_GetError() << "\n";
      status = 1;
    } else {
      canvas.draw(stage);
      if (!canvas.save_png(script.out, error)) {
        std::cerr << "snapshot: " << error << "\n";
        status = 1;
      }
    }
  }
  SDL_Quit();
  return status;
}
