#pragma once

#include <SDL_events.h>

#include <functional>
#include <optional>
#include <set>

#include "media/geometry.hpp"

namespace media::sdl {

// Turns the window's mouse and touch events into the stage's one pointer. One finger is the
// mouse: it presses where it lands, drags as it moves and releases (and clicks) where it lifts.
// A second finger while one is down is ignored, and so is every finger until all are up, so a
// drag ends where its own finger lifts. The mouse events SDL makes up from touches are dropped:
// the touch itself is taken, once. A finger that lands on the bars around the stage does nothing.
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

  PointerInput(Sink sink, Geometry geometry) : sink_(std::move(sink)), geometry_(std::move(geometry)) {}

  // Takes a mouse or finger event; false for any other event.
  bool handle(const SDL_Event& event);
  // Whether a finger holds the pointer now.
  bool touching() const { return finger_.has_value(); }

 private:
  Point finger_point(const SDL_TouchFingerEvent& f) const;
  void on_finger_down(const SDL_TouchFingerEvent& f);
  void on_finger_motion(const SDL_TouchFingerEvent& f);
  void on_finger_up(const SDL_TouchFingerEvent& f);

  Sink sink_;
  Geometry geometry_;
  // Every finger now on the screen, and the one that holds the pointer, if any.
  std::set<std::pair<SDL_TouchID, SDL_FingerID>> down_;
  std::optional<std::pair<SDL_TouchID, SDL_FingerID>> finger_;
};

}  // namespace media::sdl
