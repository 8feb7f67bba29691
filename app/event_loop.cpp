#include "app/event_loop.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/stop_signals.hpp"
#include "media/log.hpp"
#include "media/movie_source.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/sdl/sdl_platform.hpp"
#include "media/sdl/stage_window.hpp"
#include "media/sdl/window_renderer.hpp"
#include "media/stage.hpp"

namespace course_app {

namespace {
// How long a still screen sleeps at most: it wakes only to collect ended browser helpers (and a
// stop signal cuts the wait short).
constexpr Uint32 kIdleWakeMs = 1000;
}  // namespace

EventLoop::EventLoop(media::Stage& stage, media::sdl::StageWindow& window, media::sdl::WindowRenderer& renderer,
                     media::sdl::MixerSound& sound, media::sdl::SdlPlatform& platform, media::MovieSource& movies)
    : stage_(stage),
      window_(window),
      renderer_(renderer),
      sound_(sound),
      platform_(platform),
      movies_(movies),
      pointer_({[this](media::Point p) { stage_.pointer_move(p); }, [this](media::Point p) { stage_.pointer_down(p); },
                [this](media::Point p) { stage_.pointer_up(p); }},
               {[this](double x, double y) { return window_.to_stage(x, y); },
                [this](int& w, int& h) { SDL_GetWindowSize(window_.window(), &w, &h); },
                [this](media::Point p) {
                  return p.x >= 0 && p.y >= 0 && p.x <= stage_.settings().width && p.y <= stage_.settings().height;
                }},
               media::sdl::PointerInput::sdl_has_touch_device) {
  // A finished load wakes the loop, which hands it to its slot at once: a screen shows as soon
  // as it has been read, not at the next tick.
  load_finished_event_ = SDL_RegisterEvents(1);
  if (load_finished_event_ != static_cast<std::uint32_t>(-1)) {
    const std::uint32_t type = load_finished_event_;
    movies_.on_finished([type] {
      SDL_Event e{};
      e.type = type;
      SDL_PushEvent(&e);
    });
  }
}

bool EventLoop::busy() const { return stage_.animating() || sound_.any_playing() || movies_.busy(); }

void EventLoop::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closing_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
        // The window's pixels may be lost or stale: all of it is drawn and presented again.
        renderer_.damage_all();
        redraw_ = true;
      }
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closing_ = true;
      // Focus loss, a window leave and hiding let go of whatever holds the pointer.
      pointer_.handle(e);
      break;
    default:
      // Mouse and touch move the one pointer; keys, wheels and gestures do nothing: children
      // press keys.
      pointer_.handle(e);
      break;
  }
}

void EventLoop::render() {
  const bool presented = renderer_.render(stage_);
  drawn_revision_ = stage_.revision();
  redraw_ = false;
  // The start-up benchmark waits for this line.
  if (presented && ++frames_ == 1) stage_.log().line("first frame presented");
}

void EventLoop::run() {
  const double fps = std::clamp(stage_.settings().fps, 1.0, 240.0);
  const double frame_ms = 1000.0 / fps;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  auto now_ms = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(freq); };
  double next_tick = now_ms();
  bool was_busy = false;

  render();
  while (!closing_ && !platform_.quit_requested() && !stop_signalled()) {
    const bool moving = busy();
    if (moving && !was_busy) next_tick = std::max(next_tick, now_ms());
    was_busy = moving;
    int timeout = static_cast<int>(kIdleWakeMs);
    if (moving) timeout = std::max(0, static_cast<int>(std::ceil(next_tick - now_ms())));

    SDL_Event e;
    bool got = timeout > 0 ? SDL_WaitEventTimeout(&e, timeout) != 0 : SDL_PollEvent(&e) != 0;
    bool load_finished = false;
    while (got) {
      if (e.type == load_finished_event_)
        load_finished = true;
      else
        handle(e);
      got = SDL_PollEvent(&e) != 0;
    }
    if (load_finished) stage_.deliver_loads();
    // SDL says nothing when a touch device goes; a finger of one that is gone lets go here.
    pointer_.forget_removed_devices();
    if (closing_ || platform_.quit_requested() || stop_signalled()) break;

    if (moving && now_ms() >= next_tick) {
      stage_.tick(1.0 / fps);
      ++ticks_;
      next_tick += frame_ms;
      // After a stall (a long load on the main thread) the clock starts afresh rather than racing.
      if (next_tick < now_ms() - frame_ms) next_tick = now_ms() + frame_ms;
    } else if (!moving) {
      stage_.deliver_loads();
      sound_.update();
    }
    platform_.reap();
    window_.show_hand_cursor(stage_.hand_cursor());
    if (redraw_ || stage_.revision() != drawn_revision_) render();
  }
}

}  // namespace course_app
