#pragma once

#include <memory>
#include <optional>

#include "media/geometry.hpp"

namespace media {

class Clip;

// Children double-click everything, and a screen opens well within a double click's time, so
// the second press of a double click on a control that opens a screen lands on the screen it
// opened: a review button's second press picks the review tab under it, a unit button's plays
// a poster picture's word over the unit's opening sentence. This guard drops such a press: one
// that comes within the double-click time of a press that changed the screen, near the same
// place, on another screen than that press's.
//
// A press changed the screen when, from its press to its click, it started loading a movie or
// took its own screen away. A screen is the root clip of a loaded movie with everything in it
// (its frames, and the overlays its behaviours add), so whatever stays on one screen acts on
// every press: paging twice, a tab pressed again (which loads its movie afresh), a poster
// picture said twice, an item switched on and off. A dropped press extends the double click,
// so a triple click acts once too. Time is the stage's own clock.
class DoubleClickGuard {
 public:
  // How soon the second press of a double click comes: the double-click time of SDL and of
  // most desktops. A press on a new screen this soon is no aimed press: the child can't yet
  // have seen what the screen shows.
  static constexpr double kInterval = 0.5;
  // How far from the first it lands, in stage units: a child's mouse slips and a finger's
  // second tap land within this. It is SDL's own double-click radius for the mouse (32 window
  // pixels) in a window of the stage's size, 48 pixels on a full-HD screen: about 7 mm on a
  // laptop's touch screen, 13 mm on a desktop monitor. Wider, it would catch a quick press
  // aimed at a neighbouring control of the new screen.
  static constexpr double kReach = 32;

  // Whether a press at `point`, at `now` seconds of the stage's clock, on `target` (null: on
  // nothing) is the second press of a double click across screens, to be dropped with its
  // release.
  bool drops(Point point, double now, Clip* target);
  // The press taken last has been released and its click handled; `loaded` says whether it
  // started loading a movie meanwhile. `stage_root` is the top of the display tree.
  void gesture_ended(bool loaded, const Clip& stage_root);
  // Whether a press at `now` could still be dropped; the stage's clock must run until then.
  bool waiting(double now) const;

  // The screen a clip is part of: the root clip of the loaded movie that holds it (the
  // launcher's root for the launcher), or null for no clip.
  static Clip* screen_of(Clip* clip);

 private:
  struct Press {
    Point point;
    double time = 0;
    std::weak_ptr<Clip> screen;
    bool ended = false;
    bool changed_screen = false;
  };
  std::optional<Press> last_;
};

}  // namespace media
