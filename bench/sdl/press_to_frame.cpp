// How soon the real program shows what a press did, and how evenly its intro plays: the
// program's loop, window, loader thread and renderer, with presses pushed as SDL mouse events
// at their places on the sample course's 1280 x 720 stage. A click's release comes kHoldMs after
// its press, on a wake-up of its own; every time is from the push of the release (a click acts on
// it) to the end of a presented frame. Run under a display (Xvfb 1920x1080):
//
//   bench_press_to_frame PACKAGE_DIR presses [poster presses]
//       Unit buttons of the menu, in a walk over its pages (units 1 to 3, the next page, 11
//       and 12, the next, 21 and 22, back twice, 1 and 2): for each, the first changed frame
//       (the menu answering), the tab screen shown and the poster settled (shown, nothing
//       loading); then presses on a picture of unit 2's poster (its TV) once the poster is
//       quiet: the first changed frame.
//   bench_press_to_frame minimal [presses]
//       The baseline: a minimal SDL loop that fills a square of its window surface at each press
//       and presents that square, timed from the press's push.
//   bench_press_to_frame PACKAGE_DIR intro
//       The intro from the launcher's first frame: frames presented a second while it animates
//       and the longest time between two of them.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/built_publisher.hpp"
#include "app/desktop_root.hpp"
#include "app/event_loop.hpp"
#include "baseline_window.hpp"
#include "media/clip.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/sdl/stage_window.hpp"
#include "media/sdl/window_renderer.hpp"
#include "media/stage.hpp"
#include "media/threaded_movie_source.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Places on the sample course's stage.
constexpr double kStart[2] = {640, 585};
constexpr double kMenuButton[2] = {95, 60};
constexpr double kNextPage[2] = {1149, 663};
constexpr double kBackPage[2] = {131, 663};
constexpr double kUnitColumns[2] = {333, 943};
constexpr double kUnitRows[5] = {173, 269, 365, 461, 557};
// The poster picture pressed: unit 2's TV.
constexpr int kPosterUnit = 2;
constexpr const char* kPosterPicture = "btn1";

// How long a press is held before its release: a quick tap, so the release comes on a wake-up
// of its own, as a real one does.
constexpr Uint32 kHoldMs = 10;

void push_button(double x, double y, bool down) {
  SDL_Event e{};
  if (down) {
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(x);
    e.motion.y = static_cast<int>(y);
    SDL_PushEvent(&e);
    e = SDL_Event{};
  }
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(x);
  e.button.y = static_cast<int>(y);
  SDL_PushEvent(&e);
}

void push_quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

void print_spread(const char* what, std::vector<double> v) {
  if (v.empty()) {
    std::printf("%s: none\n", what);
    return;
  }
  std::sort(v.begin(), v.end());
  std::printf("%s: min %.1f ms, median %.1f ms, max %.1f ms (%zu)\n", what, v.front(), v[v.size() / 2], v.back(),
              v.size());
}

// One timed press: when it was pushed and when each of its stages showed.
struct Timed {
  std::string what;
  Clock::time_point pushed;
  double first_change = -1;
  double tab_screen = -1;
  double settled = -1;
};

bool tree_holds(const media::Clip& c, const std::function<bool(const media::Movie&)>& is) {
  if (c.movie() && is(*c.movie())) return true;
  for (const auto& k : c.children())
    if (tree_holds(*k, is)) return true;
  return false;
}

media::Clip* find_named(media::Clip& c, std::string_view name, std::string_view movie_end) {
  if (c.name() == name && c.movie() && c.movie()->path.ends_with(movie_end)) return &c;
  for (const auto& k : c.children())
    if (media::Clip* found = find_named(*k, name, movie_end)) return found;
  return nullptr;
}

// Watches what the program presents. Runs on the loop's thread; the script on SDL's timer
// thread hands it a press through `pending`, which the loop's thread takes before the press's
// events are handled (they were pushed after it).
class TimingRenderer : public media::sdl::WindowRenderer {
 public:
  TimingRenderer(media::sdl::WindowRenderer& inner, media::MovieSource& movies) : inner_(inner), movies_(movies) {}

  bool render(const media::Stage& stage) override {
    take_pending();
    const auto start = Clock::now();
    const bool presented = inner_.render(stage);
    const auto now = Clock::now();
    if (trace_ && !timed_.empty() && timed_.back().settled < 0 && ms_between(timed_.back().pushed, start) < 200)
      std::fprintf(stderr, "  %s: %.1f ms after the press, a frame of %.1f ms%s\n", timed_.back().what.c_str(),
                   ms_between(timed_.back().pushed, start), ms_between(start, now), presented ? "" : ", nothing presented");
    if (presented) presented_.push_back(now);
    if (!presented) unpresented_.push_back(now);
    if (presented && !timed_.empty()) note(stage, timed_.back(), now);
    if (trace_ && timed_.empty()) trace_intro(stage, presented, now);
    find_poster_picture(stage);
    return presented;
  }
  void damage_all() override { inner_.damage_all(); }

  // From the script's thread: the next press pushed is timed.
  void time_next(std::string what) {
    auto t = std::make_unique<Timed>();
    t->what = std::move(what);
    t->pushed = Clock::now();
    pending_.store(t.release());
  }
  std::vector<Timed>& timed() { return timed_; }
  const std::vector<Clock::time_point>& presented_frames() const { return presented_; }
  // Frames drawn that changed no pixel (the stage changed, but nothing visible).
  const std::vector<Clock::time_point>& unpresented_frames() const { return unpresented_; }
  // The window point of the poster picture, once a poster showed it (0 before).
  double picture_x() const { return picture_x_.load(); }
  double picture_y() const { return picture_y_.load(); }
  double scale = 1.5;

 private:
  void take_pending() {
    if (Timed* t = pending_.exchange(nullptr)) {
      timed_.push_back(std::move(*t));
      delete t;
    }
  }
  void note(const media::Stage& stage, Timed& t, Clock::time_point now) {
    const double at = ms_between(t.pushed, now);
    if (t.first_change < 0) t.first_change = at;
    if (t.tab_screen < 0 &&
        tree_holds(stage.root(), [](const media::Movie& m) { return m.path.starts_with("unitTab"); }))
      t.tab_screen = at;
    if (t.settled < 0 && !movies_.busy() &&
        tree_holds(stage.root(), [](const media::Movie& m) { return m.path.ends_with("/poster"); }))
      t.settled = at;
  }
  // TRACE=1 with the intro: every frame drawn, with the scales the intro's springs stand at.
  void trace_intro(const media::Stage& stage, bool presented, Clock::time_point now) {
    if (!started_) started_ = now;
    std::string scales;
    for (const char* name : {"intro_image", "introTitle", "skip_btn"}) {
      if (media::Clip* c = find_named(stage.root(), name, "intro")) {
        char part[96];
        std::snprintf(part, sizeof part, " %s %.5f/%.5f", name, c->scale_x(), c->scale_y());
        scales += part;
      }
    }
    std::fprintf(stderr, "  %.0f ms: %s, %zu tweens;%s\n", ms_between(*started_, now),
                 presented ? "presented" : "no pixel changed", stage.tweens().count(), scales.c_str());
  }
  std::optional<Clock::time_point> started_;

  void find_poster_picture(const media::Stage& stage) {
    if (picture_x_.load() > 0) return;
    const std::string poster = "unit" + std::to_string(kPosterUnit) + "/poster";
    if (media::Clip* c = find_named(stage.root(), kPosterPicture, poster)) {
      const media::Rect b = c->stage_bounds();
      picture_y_.store((b.y + b.height / 2) * scale);
      picture_x_.store((b.x + b.width / 2) * scale);
    }
  }

  const bool trace_ = std::getenv("TRACE") != nullptr;
  media::sdl::WindowRenderer& inner_;
  media::MovieSource& movies_;
  std::atomic<Timed*> pending_{nullptr};
  std::vector<Timed> timed_;
  std::vector<Clock::time_point> presented_;
  std::vector<Clock::time_point> unpresented_;
  std::atomic<double> picture_x_{0};
  std::atomic<double> picture_y_{0};
};

// A list of steps run from SDL's timer: each does something and says how long to wait.
struct Script {
  std::vector<std::function<Uint32()>> steps;
  std::size_t next = 0;
  static Uint32 on_timer(Uint32, void* param) {
    auto* s = static_cast<Script*>(param);
    if (s->next >= s->steps.size()) {
      push_quit();
      return 0;
    }
    return std::max<Uint32>(1, s->steps[s->next++]());
  }
};

// The intro's animation: from the first frame presented to the last one before the screen came
// to rest (half a second without a frame). A pause is told with the frames drawn in it that
// changed no pixel: the loop went on, and what moved moved by less than a pixel.
void print_pace(const std::vector<Clock::time_point>& frames, const std::vector<Clock::time_point>& unseen) {
  if (frames.size() < 2) {
    std::printf("intro: fewer than two frames presented\n");
    return;
  }
  std::size_t last = 1;
  double longest = 0, longest_at = 0;
  for (std::size_t k = 1; k < frames.size(); ++k) {
    const double gap = ms_between(frames[k - 1], frames[k]);
    if (gap > 500) break;
    last = k;
    if (gap > 100) {
      const auto drawn = std::count_if(unseen.begin(), unseen.end(),
                                       [&](Clock::time_point t) { return t > frames[k - 1] && t < frames[k]; });
      std::printf("  a pause of %.0f ms, %.0f ms after the first frame: %ld frames drawn in it changed no pixel\n",
                  gap, ms_between(frames[0], frames[k - 1]), static_cast<long>(drawn));
    }
    if (gap > longest) {
      longest = gap;
      longest_at = ms_between(frames[0], frames[k - 1]);
    }
  }
  const double span = ms_between(frames[0], frames[last]);
  std::printf("intro: %zu frames in %.0f ms, %.1f frames a second; longest time between two frames %.0f ms, %.0f ms "
              "after the first\n",
              last + 1, span, static_cast<double>(last) * 1000.0 / span, longest, longest_at);
}

void add_walk(Script& script, TimingRenderer& timing, int poster_presses) {
  const double scale = timing.scale;
  // A click at a window point: the press, and kHoldMs later its release, timed when `what` is
  // given; then `wait` ms until the next step.
  auto click = [&script, &timing](std::function<std::pair<double, double>()> at, std::string what, Uint32 wait) {
    auto place = std::make_shared<std::pair<double, double>>();
    script.steps.push_back([at, place] {
      *place = at();
      if (place->first <= 0) return 100u;
      push_button(place->first, place->second, true);
      return kHoldMs;
    });
    script.steps.push_back([&timing, place, what, wait] {
      if (!what.empty()) timing.time_next(what);
      push_button(place->first, place->second, false);
      return wait;
    });
  };
  auto stage_point = [scale](double x, double y) {
    return [=] { return std::pair<double, double>(x * scale, y * scale); };
  };
  auto unit_button = [&](int number) {
    const int place = (number - 1) % 10;
    return stage_point(kUnitColumns[place / 5], kUnitRows[place % 5]);
  };
  auto unit = [&](int number, bool after_paging) {
    click(unit_button(number),
          "unit " + std::to_string(number) + (after_paging ? " (first after a page change)" : ""), 2500);
    click(stage_point(kMenuButton[0], kMenuButton[1]), "", 1500);
  };
  auto page = [&](const double* button) { click(stage_point(button[0], button[1]), "", 1000); };
  click(stage_point(kStart[0], kStart[1]), "", 2500);   // the intro's start button: on to the menu
  unit(1, false);
  unit(2, false);
  unit(3, false);
  page(kNextPage);
  unit(11, true);
  unit(12, false);
  page(kNextPage);
  unit(21, true);
  unit(22, false);
  page(kBackPage);
  page(kBackPage);
  unit(1, true);
  unit(2, false);
  if (poster_presses <= 0) return;
  // Unit 2's poster, left until its opening sentence has ended and nothing moves.
  click(unit_button(kPosterUnit), "", 9000);
  for (int k = 0; k < poster_presses; ++k) {
    // Past the picture's animation, the word and the double-click guard's moment.
    click([&timing] { return std::pair<double, double>(timing.picture_x(), timing.picture_y()); }, "poster picture",
          3000);
  }
}

int run_program(const char* package, bool intro, int poster_presses) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  media::Log log;
  {
    course_app::DesktopRoot root(package, course_app::built_publisher(), log);
    if (!root.error().empty()) {
      std::fprintf(stderr, "bench_press_to_frame: no launcher: %s\n", root.error().c_str());
      return 1;
    }
    std::string error;
    if (!root.open_window({}, error)) {
      std::fprintf(stderr, "bench_press_to_frame: %s\n", error.c_str());
      return 1;
    }
    auto inner = root.make_renderer(false);
    TimingRenderer timing(*inner, root.movies());
    timing.scale = root.window().viewport().scale;
    root.show_launcher();
    Script script;
    if (intro) {
      script.steps.push_back([] { return 9000u; });
    } else {
      add_walk(script, timing, poster_presses);
    }
    SDL_AddTimer(intro ? 1 : 4000, Script::on_timer, &script);
    course_app::EventLoop loop = root.loop(timing);
    loop.run();
    root.sound().stop_all();

    if (intro) print_pace(timing.presented_frames(), timing.unpresented_frames());
    std::vector<double> first, tab, settled, first_paged, tab_paged, settled_paged, poster;
    for (const Timed& t : timing.timed()) {
      if (t.what == "poster picture") {
        if (t.first_change >= 0) poster.push_back(t.first_change);
        continue;
      }
      std::printf("  %s: first change %.1f ms, tab screen %.1f ms, poster settled %.1f ms\n", t.what.c_str(),
                  t.first_change, t.tab_screen, t.settled);
      const bool paged = t.what.find("page change") != std::string::npos;
      (paged ? first_paged : first).push_back(t.first_change);
      (paged ? tab_paged : tab).push_back(t.tab_screen);
      (paged ? settled_paged : settled).push_back(t.settled);
    }
    if (!intro) {
      print_spread("unit press, first change", first);
      print_spread("unit press, tab screen", tab);
      print_spread("unit press, poster settled", settled);
      print_spread("first unit press after a page change, first change", first_paged);
      print_spread("first unit press after a page change, tab screen", tab_paged);
      print_spread("first unit press after a page change, poster settled", settled_paged);
      print_spread("poster picture press, first change", poster);
    }
  }
  SDL_Quit();
  return 0;
}

// The baseline's loop: a square of the window surface changes colour at every press.
int run_minimal(int presses) {
  SDL_Window* w = bench::open_baseline_window();
  if (!w) return 1;
  SDL_Surface* s = SDL_GetWindowSurface(w);
  if (!s) return 1;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
  SDL_UpdateWindowSurface(w);
  struct Pushes {
    std::atomic<std::int64_t> pushed{0};
    int left = 0;
  } pushes;
  pushes.left = presses;
  SDL_AddTimer(
      1000,
      [](Uint32, void* param) -> Uint32 {
        auto* p = static_cast<Pushes*>(param);
        if (p->left-- <= 0) {
          push_quit();
          return 0;
        }
        p->pushed.store(Clock::now().time_since_epoch().count());
        push_button(100, 100, true);
        push_button(100, 100, false);
        return 300;
      },
      &pushes);
  std::vector<double> times;
  bool dark = false;
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT) break;
    if (e.type != SDL_MOUSEBUTTONDOWN) continue;
    dark = !dark;
    SDL_Rect square{50, 50, 200, 200};
    SDL_FillRect(s, &square, dark ? SDL_MapRGB(s->format, 40, 40, 40) : SDL_MapRGB(s->format, 255, 255, 255));
    SDL_UpdateWindowSurfaceRects(w, &square, 1);
    const Clock::time_point pushed{Clock::duration{pushes.pushed.load()}};
    times.push_back(ms_between(pushed, Clock::now()));
  }
  print_spread("minimal SDL loop, press to its frame", times);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_press_to_frame PACKAGE_DIR presses [poster presses] | intro\n"
                         "       bench_press_to_frame minimal [presses]\n");
    return 2;
  }
  if (std::strcmp(argv[1], "minimal") == 0) return run_minimal(std::max(1, std::atoi(argv[2])));
  const bool intro = std::strcmp(argv[2], "intro") == 0;
  return run_program(argv[1], intro, argc > 3 ? std::atoi(argv[3]) : 10);
}
