#include "media/sdl/pointer_input.hpp"

#include <SDL_touch.h>

namespace media::sdl {

namespace {
// Where the pointer goes when a finger lifts: off every clip, so nothing stays rolled over
// (roll-over growth is a mouse nicety; a finger has no hover).
constexpr Point kNowhere{-1e6, -1e6};

// SDL's timestamps are milliseconds that wrap after 49 days; the difference is taken as signed,
// so an event stamped before another is never "long after" it.
bool silent_since(Uint32 last, Uint32 now) {
  return static_cast<Sint32>(now - last) >= static_cast<Sint32>(PointerInput::kSilentFingerMs);
}
}  // namespace

bool PointerInput::sdl_has_touch_device(SDL_TouchID device) {
  const int count = SDL_GetNumTouchDevices();
  for (int i = 0; i < count; ++i)
    if (SDL_GetTouchDevice(i) == device) return true;
  return false;
}

Point PointerInput::finger_point(const SDL_TouchFingerEvent& f) const {
  int w = 0, h = 0;
  geometry_.window_size(w, h);
  // Finger positions are fractions of the window.
  return geometry_.to_stage(static_cast<double>(f.x) * w, static_cast<double>(f.y) * h);
}

bool PointerInput::device_gone(SDL_TouchID device) const { return device_present_ && !device_present_(device); }

void PointerInput::let_go() {
  finger_.reset();
  mouse_held_ = false;
  sink_.move(kNowhere);
  sink_.release(kNowhere);
}

void PointerInput::cancel() {
  if (finger_ || mouse_held_) let_go();
  down_.clear();
}

void PointerInput::forget_removed_devices() {
  if (down_.empty() || !device_present_) return;
  if (finger_ && device_gone(finger_->first)) let_go();
  std::erase_if(down_, [this](const auto& finger) { return device_gone(finger.first.first); });
}

void PointerInput::give_up_silent_fingers(Uint32 now) {
  forget_removed_devices();
  if (finger_) {
    auto held = down_.find(*finger_);
    if (held != down_.end() && !silent_since(held->second, now)) return;
    let_go();
  }
  std::erase_if(down_, [now](const auto& finger) { return silent_since(finger.second, now); });
}

void PointerInput::on_finger_down(const SDL_TouchFingerEvent& f) {
  give_up_silent_fingers(f.timestamp);
  const bool first = down_.empty();
  down_[{f.touchId, f.fingerId}] = f.timestamp;
  // A finger that lands while the mouse button is down is a second hand: the mouse keeps its drag.
  if (!first || mouse_held_) return;
  const Point p = finger_point(f);
  if (!geometry_.on_stage(p)) return;
  finger_ = std::make_pair(f.touchId, f.fingerId);
  sink_.move(p);
  sink_.press(p);
}

void PointerInput::on_finger_motion(const SDL_TouchFingerEvent& f) {
  auto it = down_.find({f.touchId, f.fingerId});
  if (it == down_.end()) return;
  it->second = f.timestamp;
  if (finger_ == it->first) sink_.move(finger_point(f));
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

void PointerInput::on_mouse_button(const SDL_MouseButtonEvent& b) {
  if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
  const Point p = geometry_.to_stage(b.x, b.y);
  if (b.type == SDL_MOUSEBUTTONUP) {
    // The release of a press that was not taken (a finger held the pointer, or it was
    // cancelled) ends nothing.
    if (!mouse_held_) return;
    mouse_held_ = false;
    sink_.release(p);
    return;
  }
  give_up_silent_fingers(b.timestamp);
  // The mouse waits while a finger holds the pointer.
  if (finger_) return;
  // A press while the last one is held: that one's release was lost.
  if (mouse_held_) let_go();
  mouse_held_ = true;
  sink_.press(p);
}

bool PointerInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
      on_finger_down(e.tfinger);
      return true;
    case SDL_FINGERMOTION:
      forget_removed_devices();
      on_finger_motion(e.tfinger);
      return true;
    case SDL_FINGERUP:
      on_finger_up(e.tfinger);
      return true;
    // The pointer is followed from the events themselves (SDL's own mouse state misses pushed
    // events). Mouse events made up from a touch are dropped, and the mouse waits while a
    // finger holds the pointer.
    case SDL_MOUSEMOTION:
      forget_removed_devices();
      if (e.motion.which != SDL_TOUCH_MOUSEID && !finger_) sink_.move(geometry_.to_stage(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      on_mouse_button(e.button);
      return true;
    case SDL_WINDOWEVENT:
      // A lift or a release that happens while the window has lost the focus or the pointer,
      // or is not on the screen, may never reach it.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_LEAVE ||
          e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        cancel();
      // The window's owner has its own use for window events.
      return false;
    default:
      return false;
  }
}

}  // namespace media::sdl
