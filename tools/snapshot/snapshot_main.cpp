/*
 * Turns a movie of a content package into a PNG by playing a list of steps without a window.
 * Control starts in main, which parses the arguments, sets up SDL and the log, then hands over to
 * play_and_draw. There the root opens the movie, the steps drive it in order, and the canvas draws
 * the stage as the last step left it. The exit status is 2 for bad arguments or a log that can't
 * be attached, and 1 for failures after that.
 */
#include <SDL.h>

#include <filesystem>
#include <iostream>

#include "app/built_publisher.hpp"
#include "app/headless_root.hpp"
#include "app/log_sink.hpp"
#include "media/log.hpp"
#include "media/sdl/software_canvas.hpp"
#include "media/stage.hpp"
#include "tools/snapshot/snapshot_script.hpp"

namespace {

// Plays the script on the headless root and draws what it shows. 0, or 1 when the movie can't
// be read or the picture can't be made.
int play_and_draw(const snapshot::Script& script, media::Log& log) {
  course_app::HeadlessRoot root(script.content, course_app::built_publisher(), log, "snapshot");
  const std::string name = script.movie.empty() ? root.stage().publisher().launcher_movie : script.movie;
  std::string error;
  if (!root.open(name, error)) {
    std::cerr << "snapshot: the movie " << error << "\n";
    return 1;
  }
  media::Stage& stage = root.stage();
  for (const auto& step : script.steps) {
    // Loads are finished first so that a step acts on what the step before it asked for, such as a
    // click on a movie that the last click started loading.
    root.finish_loads();
    switch (step.kind) {
      case snapshot::Step::Kind::Ticks:
        root.tick(step.ticks);
        break;
      case snapshot::Step::Kind::Click:
        // Press and release fall on the same point with no tick between them; a script that needs
        // frames to pass after a click has to add a ticks or settle step.
        stage.pointer_down({step.x, step.y});
        stage.pointer_up({step.x, step.y});
        break;
      case snapshot::Step::Kind::Settle:
        root.settle();
        break;
    }
  }
  // The loop finishes loads only before a step, so loads begun by the last step are finished here,
  // ahead of the drawing.
  root.finish_loads();
  root.sound().stop_all();

  int w = script.width > 0 ? script.width : stage.settings().width;
  int h = script.height > 0 ? script.height : stage.settings().height;
  media::sdl::SoftwareCanvas canvas(w, h, root.package(), log);
  if (!canvas.ok()) {
    std::cerr << "snapshot: no software renderer: " << SDL_GetError() << "\n";
    return 1;
  }
  canvas.draw(stage);
  if (!canvas.save_png(script.out, error)) {
    std::cerr << "snapshot: " << error << "\n";
    return 1;
  }
  return 0;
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
  // Both variables are set before SDL_Init so that SDL finds them when it picks its drivers; the
  // final 1 replaces a value already in the user's environment.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  media::Log log;
  std::string log_error;
  if (script.log && !course_app::attach_log(log, script.log_file, &log_error)) {
    std::cerr << "snapshot: can't write the log to " << script.log_file << ": " << log_error << "\n";
    return 2;
  }
  std::error_code ec;
  // With the error code passed in, a path that can't be examined gives false and the message below
  // instead of an exception.
  if (!std::filesystem::is_directory(script.content, ec)) {
    std::cerr << "snapshot: no content package in " << script.content << "\n";
    return 1;
  }
  // A tool ends on SIGTERM and SIGINT like any other; SDL would only queue a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    std::cerr << "snapshot: SDL doesn't start: " << SDL_GetError() << "\n";
    return 1;
  }
  // The root and the canvas are locals of play_and_draw, so they are destroyed before SDL_Quit
  // runs; keep them out of main's scope.
  const int status = play_and_draw(script, log);
  SDL_Quit();
  return status;
}
