// Click on a unit button of the sample course's menu to its tab screen shown with every
// poster picture drawn: the real program's loop, window, loader thread and renderer, with
// clicks pushed as SDL mouse events at the button's place. Timed from the push of the click
// to the end of the first presented frame after which no movie is loading any more (the tab
// screen and the poster inside it have arrived, and the compositor rasterises every picture
// it shows before it presents). Run under a display (Xvfb 1920x1080):
//   [TRACE=1] bench_click_to_screen PACKAGE_DIR [units] [gl]
// TRACE=1 prints every frame presented while a click is timed, with what it cost.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/course_classes.hpp"
#include "app/event_loop.hpp"
#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie_file.hpp"
#include "media/sdl/gl_window_renderer.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/sdl/sdl_platform.hpp"
#include "media/sdl/stage_window.hpp"
#include "media/sdl/surface_window_renderer.hpp"
#include "media/stage.hpp"
#include "media/threaded_movie_source.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Places on the sample course's 1280 x 720 stage.
constexpr double kStart[2] = {640, 585};
constexpr double kMenuButton[2] = {95, 60};
constexpr double kUnitColumns[2] = {333, 943};
constexpr double kUnitRows[5] = {173, 269, 365, 461, 557};

// Watches what the program's renderer presents: the end of a timed click is the first frame
// presented once nothing loads.
class TimingRenderer : public media::sdl::WindowRenderer {
 public:
  TimingRenderer(media::sdl::WindowRenderer& inner, media::MovieSource& movies) : inner_(inner), movies_(movies) {}
  bool render(const media::Stage& stage) override {
    const auto start = Clock::now();
    const bool presented = inner_.render(stage);
    if (armed_ && trace_)
      std::fprintf(stderr, "  %.1f ms after the click: a frame of %.1f ms, %s\n", ms(start - clicked_),
                   ms(Clock::now() - start), movies_.busy() ? "loading" : "nothing loading");
    if (armed_ && presented) {
      if (movies_.busy()) {
        seen_loading_ = true;
      } else if (seen_loading_) {
        times_.push_back(ms(Clock::now() - clicked_));
        armed_ = false;
      }
    }
    return presented;
  }
  void damage_all() override { inner_.damage_all(); }
  void arm() {
    clicked_ = Clock::now();
    seen_loading_ = false;
    armed_ = true;
  }
  std::vector<double>& times() { return times_; }

 private:
  static double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
  const bool trace_ = std::getenv("TRACE") != nullptr;
  media::sdl::WindowRenderer& inner_;
  media::MovieSource& movies_;
  Clock::time_point clicked_;
  bool armed_ = false;
  bool seen_loading_ = false;
  std::vector<double> times_;
};

// The script of clicks, run from an SDL timer; the clicks go through the event queue.
struct Script {
  double scale = 1.5;
  int units = 10;
  int step = 0;
  TimingRenderer* timing = nullptr;
  media::sdl::SdlPlatform* platform = nullptr;
  std::atomic<bool> done{false};
  std::atomic<bool> arm_next{false};

  void click(const double* at) {
    SDL_Event e{};
    const int x = static_cast<int>(at[0] * scale), y = static_cast<int>(at[1] * scale);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
  }
  // Returns the delay to the next step, or 0 at the end.
  Uint32 next() {
    const int s = step++;
    if (s == 0) {
      click(kStart);   // the intro's start button: on to the menu
      return 2500;
    }
    const int unit = (s - 1) / 2;
    if (unit >= units) {
      done = true;
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
      return 0;
    }
    if ((s - 1) % 2 == 0) {
      const double at[2] = {kUnitColumns[(unit / 5) % 2], kUnitRows[unit % 5]};
      arm_next = true;
      click(at);
      return 2000;
    }
    click(kMenuButton);
    return 1500;
  }
};

Uint32 on_timer(Uint32, void* param) {
  auto* script = static_cast<Script*>(param);
  return script->next();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_click_to_screen PACKAGE_DIR [units] [gl]\n");
    return 2;
  }
  const int units = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  const bool gl = argc > 3 && std::strcmp(argv[3], "gl") == 0;
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  media::ContentPackage package(argv[1]);
  media::Log log;
  auto launcher = media::load_movie_file(package, "main");
  if (!launcher.movie) {
    std::fprintf(stderr, "bench_click_to_screen: no launcher: %s\n", launcher.error.c_str());
    return 1;
  }
  const auto settings = launcher.movie->stage.value_or(media::StageSettings{});
  media::sdl::StageWindow::Options o;
  o.stage_width = settings.width;
  o.stage_height = settings.height;
  o.gl = gl;
  std::string error;
  auto window = media::sdl::StageWindow::open(o, error);
  if (!window) {
    std::fprintf(stderr, "bench_click_to_screen: %s\n", error.c_str());
    return 1;
  }
  {
    media::sdl::MixerSound sound(package, log);
    media::sdl::SdlPlatform platform(window.get(), log, true);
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
    std::unique_ptr<media::sdl::WindowRenderer> inner;
    if (gl)
      inner = std::make_unique<media::sdl::GlWindowRenderer>(*window, package, log);
    else
      inner = std::make_unique<media::sdl::SurfaceWindowRenderer>(*window, package, log);
    movies.prepare_with(inner->movie_preparer());
    TimingRenderer timing(*inner, movies);
    stage.show_root_movie(launcher.movie);
    Script script;
    script.scale = window->viewport().scale;
    script.units = units;
    script.timing = &timing;
    // The arming has to happen on the loop's thread: a tiny watcher of the event queue does it
    // as the pushed click is taken.
    SDL_AddEventWatch(
        [](void* param, SDL_Event* e) {
          auto* s = static_cast<Script*>(param);
          if (e->type == SDL_MOUSEBUTTONDOWN && s->arm_next.exchange(false)) s->timing->arm();
          return 0;
        },
        &script);
    SDL_AddTimer(4000, on_timer, &script);
    course_app::EventLoop loop(stage, *window, timing, sound, platform, movies);
    loop.run();
    auto& t = timing.times();
    std::sort(t.begin(), t.end());
    if (t.empty()) {
      std::printf("no click reached its screen\n");
    } else {
      std::printf("click to tab screen with its poster drawn, %s, %zu units: min %.1f ms, median %.1f ms, max %.1f ms\n",
                  gl ? "GL" : "compositor", t.size(), t.front(), t[t.size() / 2], t.back());
    }
    sound.stop_all();
  }
  window.reset();
  SDL_Quit();
  return 0;
}
