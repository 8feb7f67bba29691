#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/behaviour.hpp"
#include "media/clip.hpp"
#include "media/loader_slot.hpp"
#include "media/mouse_event.hpp"

namespace course {

// What the shell's screens share besides the base: wiring buttons, the roll-over growth,
// replacing loader slots and handing over to the screen a slot loaded.
class ShellBehaviour : public media::Behaviour {
 protected:
  // A click calls `fn` under the key `op`; the clip takes clicks as a whole and shows the hand.
  void wire_click(media::Clip& button, const std::string& op, media::MouseHandler fn) const;
  // A paging button that leads nowhere: dimmed, no hand cursor, deaf to the mouse; and back.
  static void dim(media::Clip& button);
  static void undim(media::Clip& button);
  // Tweens both scales of a control with the elastic ease-out (the menu's roll-over growth).
  void grow(media::Clip& control, double scale, double seconds) const;

  // The unit titles the clip's `unitTitles` setting gives, unit 1 first; nothing when it has none
  // or they can't be used (said in one line: the built-in titles show).
  std::optional<std::vector<std::string>> authored_unit_titles() const;

  // Unloads, stops and removes `slot` from its parent if it still exists, and forgets it.
  static void discard_slot(std::weak_ptr<media::LoaderSlot>& slot);
  // A new slot added on top of this clip's children under `name`.
  std::shared_ptr<media::LoaderSlot> add_slot(std::string_view name) const;
  // The behaviour of class T of `parent`'s child `name`; null when it is missing or of another
  // class, with a log line that ends in `consequence` (what the screen does about it).
  template <class T>
  T* screen_behaviour(media::Clip* parent, std::string_view name, std::string_view consequence) const {
    if (!parent) return nullptr;
    media::Clip* screen = parent->child(name);
    T* b = screen ? screen->behaviour_as<T>() : nullptr;
    if (!screen) {
      report_about(*parent, "has no " + std::string(name) + "; " + std::string(consequence));
    } else if (!b) {
      report_about(*parent, std::string(name) + " is not of class " + T::screen_class_names() + "; " +
                                std::string(consequence));
    }
    return b;
  }
};

}  // namespace course
