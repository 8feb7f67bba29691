#pragma once

#include <functional>
#include <optional>

#include "media/geometry.hpp"

namespace media::web {

// What a Pointer Event came from. A mouse hovers; a touch or a pen has no hover.
enum class PointerKind { Mouse, Touch, Pen };

// One Pointer Event as the page saw it: the browser's pointer id, its kind, where it is in
// output pixels (CSS pixels times devicePixelRatio, from the canvas's top left corner) and, for
// a press, which button (0 the main one), and when it came (the event's timeStamp, in ms).
struct PointerSample {
  int id = 0;
  PointerKind kind = PointerKind::Mouse;
  Point output;
  int button = 0;
  double time_ms = 0;
};

// Turns the page's Pointer Events into the stage's one pointer, the same for mouse, touch and
// pen. The first pointer to go down on the stage owns it until it goes up or is cancelled;
// every other pointer is ignored meanwhile, so a drag ends where its own finger lifts. After a
// touch or a pen lifts, the stage's pointer leaves every clip, since nothing hovers there any
// more. A cancel (the browser took the touch for itself, the capture was lost, the window lost
// the focus or the page was hidden) releases off every clip: no drag stays stuck and no press
// waits for a release that never comes. Where the browser sends no cancel and the lift is lost
// all the same, the desktop's rule holds: a press of the pointer that holds (its lift was lost),
// or of another pointer of its kind once the holder has been silent for media::kSilentPointerMs,
// lets go of the old press on no clip and presses. Nothing here knows the browser.
class WebPointer {
 public:
  // What the pointer does on the stage, in stage coordinates.
  struct Sink {
    std::function<void(Point)> move;
    std::function<void(Point)> press;
    std::function<void(Point)> release;
  };
  // Where the stage lies on the output: an output point in stage coordinates, and whether a
  // stage point lies on the stage (not on the bars around it).
  struct Geometry {
    std::function<Point(Point output)> to_stage;
    std::function<bool(Point stage)> on_stage;
  };

  // Where the pointer goes when nothing points at the stage: off every clip.
  static constexpr Point kNowhere{-1e6, -1e6};

  WebPointer(Sink sink, Geometry geometry) : sink_(std::move(sink)), geometry_(std::move(geometry)) {}

  // True when this pointer now owns the stage's pointer (the page then captures it, so its
  // moves and its release come even from outside the canvas).
  bool down(const PointerSample& sample);
  void move(const PointerSample& sample);
  void up(const PointerSample& sample);
  // The browser cancelled this pointer, or its capture was lost.
  void cancel(int id);
  // Whatever holds the pointer lets go (the window lost the focus, the page was hidden).
  void cancel_all();
  // Whether a pointer holds the stage's pointer now.
  bool holding() const { return owner_.has_value(); }

 private:
  struct Owner {
    int id;
    PointerKind kind;
    double heard_ms;   // when its last press or move came
  };
  bool owns(const PointerSample& sample) const;
  // Whether the press `sample` takes the pointer from the owner, whose lift must have been lost.
  bool takes_over(const PointerSample& sample) const;
  void let_go();

  Sink sink_;
  Geometry geometry_;
  std::optional<Owner> owner_;
};

}  // namespace media::web
