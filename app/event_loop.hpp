#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "media/sdl/pointer_input.hpp"

namespace media {
class MovieSource;
class Stage;
}  // namespace media

namespace media::sdl {
class MixerSound;
class SdlPlatform;
class StageWindow;
class WindowRenderer;
}  // namespace media::sdl

namespace course_app {

// The program's loop. It ticks at the launcher's frame rate while something moves, a sound
// plays or a movie loads, and otherwise sleeps in SDL_WaitEventTimeout, so a screen that waits
// for the child costs no CPU. A frame is drawn and presented only when the stage changed or
// the window needs it, and the renderer presents only what changed (nothing, when the change
// was not visible). A finished load wakes the loop and is handed over at once. What a press
// (or release) does shows on the wake-up that brought it: when the press itself changed
// nothing visible but set something moving, that frame is ticked at once and the clock goes
// on from there. Closing the window or the platform's quit ends it; keys do nothing. The
// pointer lets go of what it holds when the window loses the focus or the pointer, or hides,
// and when the touch device of the finger holding it is gone (checked at every turn, since
// SDL sends no event for it). The sound device is rested on a wake-up without a press.
class EventLoop {
 public:
  EventLoop(media::Stage& stage, media::sdl::StageWindow& window, media::sdl::WindowRenderer& renderer,
            media::sdl::MixerSound& sound, media::sdl::SdlPlatform& platform, media::MovieSource& movies);

  void run();
  // Called once the loop has drawn its first frame, before it waits for anything.
  void after_first_frame(std::function<void()> then) { after_first_frame_ = std::move(then); }
  // Ticks done so far and frames presented, for the log and the benchmarks.
  std::uint64_t ticks() const { return ticks_; }
  std::uint64_t frames() const { return frames_; }

 private:
  // What one wake-up brought.
  struct Wake {
    bool pressed = false;         // a press or release of the mouse or a finger
    bool load_finished = false;
  };

  bool busy() const;
  bool stopping() const;
  double now_ms() const;
  // How long the loop may sleep: to the next tick while something moves.
  int sleep_ms(bool moving) const;
  // Waits up to `timeout_ms` (0: not at all) and handles every event that came.
  Wake take_events(int timeout_ms);
  // True for a press or release.
  bool handle(const SDL_Event& e);
  void tick(double seconds);
  void answer_press();
  // True when something was presented.
  bool render();
  // After a tick: ended processes reaped, the cursor set, and the frame drawn if it changed;
  // true when something was presented.
  bool show_changes();

  media::Stage& stage_;
  media::sdl::StageWindow& window_;
  media::sdl::WindowRenderer& renderer_;
  media::sdl::MixerSound& sound_;
  media::sdl::SdlPlatform& platform_;
  media::MovieSource& movies_;
  media::sdl::PointerInput pointer_;
  std::uint32_t load_finished_event_ = 0;   // the SDL event a finished load wakes the loop with
  bool closing_ = false;
  bool redraw_ = true;
  std::uint64_t drawn_revision_ = 0;
  std::uint64_t counter_frequency_ = 1;
  double frame_ms_ = 1000.0 / 24;
  double next_tick_ = 0;   // when the next tick is due (now_ms)
  double last_tick_ = 0;
  std::uint64_t ticks_ = 0;
  std::uint64_t frames_ = 0;
  std::function<void()> after_first_frame_;
};

}  // namespace course_app
