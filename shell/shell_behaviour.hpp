#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "media/behaviour.hpp"
#include "media/clip.hpp"
#include "media/loader_slot.hpp"
#include "media/mouse_event.hpp"

namespace course {

// What the shell's screens share: finding authored children with a log line when one is
// missing, wiring buttons, the roll-over growth, and replacing loader slots.
class ShellBehaviour : public media::Behaviour {
 protected:
  // The child `name` of `parent`, or null; a missing child is logged once with its place.
  media::Clip* required_child(media::Clip& parent, std::string_view name) const;
  media::Clip* required_child(std::string_view name) const { return required_child(clip(), name); }
  // Logs a problem of this screen's content, naming the movie file and the clip.
  void report(std::string_view what) const { report_about(clip(), what); }
  // The same for a problem of another clip (a loaded screen's root).
  void report_about(const media::Clip& where, std::string_view what) const;

  // A click calls `fn` under the key `op`; the clip takes clicks as a whole and shows the hand.
  void wire_click(media::Clip& button, const std::string& op, media::MouseHandler fn) const;
  // Tweens both scales of a control with the elastic ease-out (the menu's roll-over growth).
  void grow(media::Clip& control, double scale, double seconds) const;

  // Unloads, stops and removes `slot` from its parent if it still exists, and forgets it.
  static void discard_slot(std::weak_ptr<media::LoaderSlot>& slot);
  // A new slot added on top of this clip's children under `name`.
  std::shared_ptr<media::LoaderSlot> add_slot(std::string_view name) const;
  // The behaviour of class T of `parent`'s child `name`; null when it is missing or of another
  // class, with a log line that ends in `consequence` (what the screen does about it).
  template <class T>
  T* screen_behaviour(media::Clip* parent, std::string_view name, std::string_view expected_class,
                      std::string_view consequence) const {
    if (!parent) return nullptr;
    media::Clip* screen = parent->child(name);
    T* b = screen ? screen->behaviour_as<T>() : nullptr;
    if (!screen) {
      report_about(*parent, "has no " + std::string(name) + "; " + std::string(consequence));
    } else if (!b) {
      report_about(*parent, std::string(name) + " is not of class " + std::string(expected_class) + "; " +
                                std::string(consequence));
    }
    return b;
  }

  // The number formed by the characters of `name` after `prefix`; nothing when they are not a
  // plain decimal number.
  static std::optional<int> index_after(std::string_view name, std::string_view prefix);
};

}  // namespace course
