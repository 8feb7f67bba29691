#include "media/sdl/pointer_input.hpp"

#include <SDL_touch.h>

namespace media::sdl {

namespace {
// Where the pointer goes when a finger lifts: off every clip, so nothing stays rolled over
// (roll-over growth is a mouse nicety; a finger has no hover).
constexpr Point kNowhere{-1e6, -1e6};
}  // namespace

Point PointerInput::finger_point(const SDL_TouchFingerEvent& f) const {
  int w = 0, h = 0;
  geometry_.window_size(w, h);
  // Finger positions are fractions of the window.
  return geometry_.to_stage(static_cast<double>(f.x) * w, static_cast<double>(f.y) * h);
}

void PointerInput::on_finger_down(const SDL_TouchFingerEvent& f) {
  const bool first = down_.empty();
  down_.insert({f.touchId, f.fingerId});
  if (!first) return;
  const Point p = finger_point(f);
  if (!geometry_.on_stage(p)) return;
  finger_ = std::make_pair(f.touchId, f.fingerId);
  sink_.move(p);
  sink_.press(p);
}

void PointerInput::on_finger_motion(const SDL_TouchFingerEvent& f) {
  if (finger_ == std::make_pair(f.touchId, f.fingerId)) sink_.move(finger_point(f));
}

void PointerInput::on_finger_up(const SDL_TouchFingerEvent& f) {
  down_.erase({f.touchId, f.fingerId});
  if (finger_ != std::make_pair(f.touchId, f.fingerId)) return;
  finger_.reset();
  const Point p = finger_point(f);
  sink_.move(p);
  sink_.release(p);
  sink_.move(kNowhere);
}

bool PointerInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
      on_finger_down(e.tfinger);
      return true;
    case SDL_FINGERMOTION:
      on_finger_motion(e.tfinger);
      return true;
    case SDL_FINGERUP:
      on_finger_up(e.tfinger);
      return true;
    // The pointer is followed from the events themselves (SDL's own mouse state misses pushed
    // events). Mouse events made up from a touch are dropped, and the mouse waits while a
    // finger holds the pointer.
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && !finger_) sink_.move(geometry_.to_stage(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || finger_ || e.button.button != SDL_BUTTON_LEFT) return true;
      const Point p = geometry_.to_stage(e.button.x, e.button.y);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        sink_.press(p);
      else
        sink_.release(p);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace media::sdl
