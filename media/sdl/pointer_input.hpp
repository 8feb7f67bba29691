#pragma once

#include <SDL_events.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "media/geometry.hpp"
#include "media/silent_pointer.hpp"

namespace media::sdl {

// Turns the window's mouse and touch events into the stage's one pointer. One finger is the
// mouse: it presses where it lands, drags as it moves and releases (and clicks) where it lifts.
// A second finger while one is down is ignored, and so is every finger until all are up, so a
// drag ends where its own finger lifts. Whatever holds the pointer keeps it: a finger that lands
// while the mouse button is down is ignored like a second finger, and the mouse waits while a
// finger is down. The mouse events SDL makes up from touches are dropped: the touch itself is
// taken, once. A finger that lands on the bars around the stage does nothing.
//
// A lift that never comes can't hold the pointer for good: focus loss, a window leave and the
// window hiding or being minimised cancel (nothing lifts there any more); a finger of a touch
// device SDL no longer knows is let go; and a finger silent for kSilentFingerMs gives way to the
// next finger or mouse press. A cancel releases on no clip: a press there never
// becomes a click, and a dragged item goes back as from any drop beside a target.
class PointerInput {
 public:
  // What the pointer does on the stage, in stage coordinates.
  struct Sink {
    std::function<void(Point)> move;
    std::function<void(Point)> press;
    std::function<void(Point)> release;
  };
  // Where the window is: its size in window coordinates, a window point on the stage, and
  // whether a stage point lies on the stage (not on the bars).
  struct Geometry {
    std::function<Point(double window_x, double window_y)> to_stage;
    std::function<void(int& width, int& height)> window_size;
    std::function<bool(Point)> on_stage;
  };
  // Whether a touch device is still there; empty: every device stays. SDL 2.26 sends no event
  // when one goes (a Wayland seat losing its touch screen), and its fingers never lift.
  using DevicePresent = std::function<bool(SDL_TouchID)>;

  // How long a finger held down may send nothing before a new press takes the pointer from it:
  // the web's pointer gives way by the same time (media/silent_pointer.hpp says why it is 8 s).
  static constexpr Uint32 kSilentFingerMs = media::kSilentPointerMs;

  PointerInput(Sink sink, Geometry geometry, DevicePresent device_present = {})
      : sink_(std::move(sink)), geometry_(std::move(geometry)), device_present_(std::move(device_present)) {}

  // Takes a mouse or finger event; false for any other event. A window event that ends what
  // the pointer holds cancels it, and is left to the window's owner too (false).
  bool handle(const SDL_Event& event);
  // Lets go of whatever holds the pointer, releasing on no clip, and forgets every finger down:
  // their lifts may never come.
  void cancel();
  // Lets go of fingers of touch devices that are gone.
  void forget_removed_devices();
  // Whether a finger holds the pointer now.
  bool touching() const { return finger_.has_value(); }
  // Whether the mouse button holds the pointer now.
  bool mouse_held() const { return mouse_held_; }

  // Whether SDL still lists the touch device.
  static bool sdl_has_touch_device(SDL_TouchID device);

 private:
  using FingerKey = std::pair<SDL_TouchID, SDL_FingerID>;
  Point finger_point(const SDL_TouchFingerEvent& f) const;
  bool device_gone(SDL_TouchID device) const;
  // A new press (finger or mouse) at `now`: a held finger that has been silent too long, and
  // fingers ignored meanwhile that are as silent, are given up.
  void give_up_silent_fingers(Uint32 now);
  void let_go();
  void on_finger_down(const SDL_TouchFingerEvent& f);
  void on_finger_motion(const SDL_TouchFingerEvent& f);
  void on_finger_up(const SDL_TouchFingerEvent& f);
  void on_mouse_button(const SDL_MouseButtonEvent& b);

  Sink sink_;
  Geometry geometry_;
  DevicePresent device_present_;
  // Every finger now on the screen with the time of its last event, and the one that holds the
  // pointer, if any.
  std::map<FingerKey, Uint32> down_;
  std::optional<FingerKey> finger_;
  bool mouse_held_ = false;
};

}  // namespace media::sdl
