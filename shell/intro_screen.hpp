#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "media/behaviour_contract.hpp"
#include "media/tween_engine.hpp"
#include "shell/shell_behaviour.hpp"

namespace course {

// The intro screen: its picture, title, skip button and contact strip spring in one after the
// other; the skip loads the unit menu into the intro's slot, the contact strip's links open
// the publisher's website and a new e-mail to the sales address.
class IntroScreen : public ShellBehaviour {
 public:
  static const media::BehaviourContract& contract();
  static std::string screen_class_names() { return contract().class_name; }
  void enter_frame(int frame) override;

  // Binds the frame's children again, wires the controls, starts the animation and makes a
  // fresh, empty loader slot. Frame 1's entry does the same; the launcher runs this after it,
  // and it is safe to run again.
  void init();

  // The slot the menu loads into.
  std::shared_ptr<media::LoaderSlot> menu_slot() const { return loader_.lock(); }

 private:
  // init without the binding: the controls wired, the animation started, a fresh slot.
  void wire_and_start();
  // The four steps of the animation, each scheduling the next.
  void spring_picture();
  void spring_title();
  void spring_skip();
  void fade_in_contact();

  void skip();
  void start_menu();
  // Shows frame 1 again when the menu could not be loaded.
  void back_to_intro();
  // Tweens `child` of the intro clip towards `end` values of the given properties.
  void tween_child(std::string_view child, std::initializer_list<media::TweenProperty> properties,
                   double end, double seconds, std::string_view easing, media::EasingParams params = {});
  void then(double seconds, void (IntroScreen::*step)());

  std::weak_ptr<media::LoaderSlot> loader_;
};

}  // namespace course
