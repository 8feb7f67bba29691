#pragma once

#include <memory>
#include <initializer_list>
#include <string>

#include "media/tween_engine.hpp"
#include "shell/shell_behaviour.hpp"

namespace course {

// The intro screen: its picture, title, skip button and contact strip spring in one after the
// other; the skip loads the unit menu into the intro's slot, the contact strip's links open
// the publisher's website and a new e-mail to the sales address.
class MainIntro : public ShellBehaviour {
 public:
  void enter_frame(int frame) override;

  // Wires the controls, starts the animation and makes a fresh, empty loader slot. Runs twice
  // at start-up (frame 1, then the launcher) and is safe to run again.
  void init();

  // The four steps of the animation, each scheduling the next.
  void img_();
  void title_();
  void btn_();
  void countact_();

  void onSkipClicked();
  void mediaLoaded();
  void gotoWeb();
  void gotoAbout();

  std::weak_ptr<media::LoaderSlot> loader;
  std::string URL_;

 private:
  // Shows frame 1 again when the menu could not be loaded.
  void back_to_intro();
  // Tweens `child` of the intro clip towards `end` values of the given properties.
  void tween_child(std::string_view child, std::initializer_list<media::TweenProperty> properties,
                   double end, double seconds, std::string_view easing, media::EasingParams params = {});
  void after(double seconds, void (MainIntro::*step)());
};

}  // namespace course
