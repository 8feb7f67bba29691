#pragma once

#include <cstdint>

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
// was not visible). A finished load wakes the loop and is handed over at once. Closing the
// window or the platform's quit ends it; keys do nothing. The pointer lets go of what it holds
// when the window loses the focus or the pointer, or hides, and when the touch device of the
// finger holding it is gone (checked at every turn, since SDL sends no event for it).
class EventLoop {
 public:
  EventLoop(media::Stage& stage, media::sdl::StageWindow& window, media::sdl::WindowRenderer& renderer,
            media::sdl::MixerSound& sound, media::sdl::SdlPlatform& platform, media::MovieSource& movies);

  void run();
  // Ticks done so far and frames presented, for the log and the benchmarks.
  std::uint64_t ticks() const { return ticks_; }
  std::uint64_t frames() const { return frames_; }

 private:
  bool busy() const;
  void handle(const SDL_Event& e);
  void render();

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
  std::uint64_t ticks_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace course_app
