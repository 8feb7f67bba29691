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

bool EventLoop::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closing_ = true;
      return false;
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
      return false;
    default:
      // Mouse and touch move the one pointer; keys, wheels and gestures do nothing: children
      // press keys.
      pointer_.handle(e);
      return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERDOWN ||
             e.type == SDL_FINGERUP;
  }
}

bool EventLoop::render() {
  const bool presented = renderer_.render(stage_);
  drawn_revision_ = stage_.revision();
  redraw_ = false;
  // The start-up benchmark waits for this line.
  if (presented && ++frames_ == 1) stage_.log().line("first frame presented");
  return presented;
}

bool EventLoop::stopping() const { return closing_ || platform_.quit_requested() || stop_signalled(); }

double EventLoop::now_ms() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(counter_frequency_);
}

int EventLoop::sleep_ms(bool moving) const {
  if (moving) return std::max(0, static_cast<int>(std::ceil(next_tick_ - now_ms())));
  // A still screen sleeps until the sound device is due to rest, so that it rests on a wake-up
  // of its own, or at most kIdleWakeMs.
  const std::int64_t rest = sound_.ms_until_rest();
  return rest < 0 ? static_cast<int>(kIdleWakeMs) : static_cast<int>(std::min<std::int64_t>(rest + 1, kIdleWakeMs));
}

EventLoop::Wake EventLoop::take_events(int timeout_ms) {
  Wake wake;
  SDL_Event e;
  bool got = timeout_ms > 0 ? SDL_WaitEventTimeout(&e, timeout_ms) != 0 : SDL_PollEvent(&e) != 0;
  while (got) {
    if (e.type == load_finished_event_)
      wake.load_finished = true;
    else if (handle(e))
      wake.pressed = true;
    got = SDL_PollEvent(&e) != 0;
  }
  return wake;
}

void EventLoop::tick(double seconds) {
  stage_.tick(seconds);
  ++ticks_;
  last_tick_ = now_ms();
}

void EventLoop::run() {
  frame_ms_ = 1000.0 / std::clamp(stage_.settings().fps, 1.0, 240.0);
  counter_frequency_ = SDL_GetPerformanceFrequency();
  next_tick_ = now_ms();
  last_tick_ = next_tick_ - frame_ms_;
  bool was_busy = false;

  render();
  if (after_first_frame_) after_first_frame_();
  while (!stopping()) {
    const bool moving = busy();
    if (moving && !was_busy) next_tick_ = std::max(next_tick_, now_ms());
    was_busy = moving;

    const Wake wake = take_events(sleep_ms(moving));
    if (wake.load_finished) stage_.deliver_loads();
    // SDL says nothing when a touch device goes; a finger of one that is gone lets go here.
    pointer_.forget_removed_devices();
    if (stopping()) break;

    if (moving && now_ms() >= next_tick_) {
      tick(frame_ms_ / 1000.0);
      next_tick_ += frame_ms_;
      // After a stall (a long load on the main thread) the clock starts afresh rather than racing.
      if (next_tick_ < now_ms() - frame_ms_) next_tick_ = now_ms() + frame_ms_;
    } else if (!moving) {
      stage_.deliver_loads();
      sound_.update();
    }
    const bool presented = show_changes();
    if (wake.pressed && !presented && busy()) answer_press();
    // Closing the sound device makes SDL wait: never on a wake-up that brought a press.
    if (!wake.pressed) sound_.rest_if_quiet();
  }
}

void EventLoop::answer_press() {
  // A press (or release) changed nothing visible by itself but set something going: a clip
  // played from a frame that looks like the one before, a tween. Its first step would show at
  // the next tick, up to a frame later; the frame is ticked now instead, by the time since the
  // last tick (at most a frame, so tweens and the stage's clock keep real time), and the clock
  // counts its next frame from here.
  const double now = now_ms();
  tick(std::clamp(now - last_tick_, 0.0, frame_ms_) / 1000.0);
  next_tick_ = now + frame_ms_;
  show_changes();
}

bool EventLoop::show_changes() {
  platform_.reap();
  window_.show_hand_cursor(stage_.hand_cursor());
  return (redraw_ || stage_.revision() != drawn_revision_) && render();
}

}  // namespace course_app
