#include "shell/MainIntro.hpp"

#include "media/platform.hpp"
#include "media/stage.hpp"
#include "media/tween_engine.hpp"
#include "shell/U1menu.hpp"
#include "shell/content_paths.hpp"

namespace course {

void MainIntro::enter_frame(int frame) {
  clip().stop();
  if (frame == 1) {
    if (media::Clip* title = required_child("introTitle")) title->set_scale_y(0);
    if (media::Clip* skip = required_child("skip_btn")) {
      skip->set_scale_x(0);
      skip->set_scale_y(0);
    }
    init();
  } else if (frame == 2) {
    // The frame shown after the skip: the menu loads into the slot made by init.
    if (auto slot = loader.lock()) {
      slot->load(paths::menu);
    } else {
      report("no loader slot to load the menu into");
    }
  }
}

void MainIntro::init() {
  if (media::Clip* contact = required_child("countact_mc")) {
    if (media::Clip* web = required_child(*contact, "website_mc")) {
      wire_click(*web, "gotoWeb", [this](const media::MouseEvent&) { gotoWeb(); });
    }
    if (media::Clip* about = required_child(*contact, "aboutus_mc")) {
      wire_click(*about, "gotoAbout", [this](const media::MouseEvent&) { gotoAbout(); });
    }
  }
  if (media::Clip* skip = required_child("skip_btn")) {
    wire_click(*skip, "onSkipClicked", [this](const media::MouseEvent&) { onSkipClicked(); });
  }

  img_();

  discard_slot(loader);
  loader = add_slot("loader");
}

void MainIntro::tween_child(std::string_view child, std::initializer_list<media::TweenProperty> properties,
                            double end, double seconds, std::string_view easing, media::EasingParams params) {
  // The animation belongs to frame 1: after the skip its children may be gone, which is no fault.
  media::Clip* target = clip().current_frame() == 1 ? required_child(child) : clip().child(child);
  if (!target) return;
  media::TweenSpec tween;
  for (media::TweenProperty p : properties) tween.to.emplace_back(p, end);
  tween.seconds = seconds;
  tween.easing = std::string(easing);
  tween.params = std::move(params);
  stage().tweens().add(target->shared_from_this(), std::move(tween));
}

void MainIntro::after(double seconds, void (MainIntro::*step)()) {
  // The delay dies with the intro clip, so the step never runs on a released behaviour.
  stage().tweens().delay(seconds, [this, step] { (this->*step)(); }, clip().shared_from_this());
}

void MainIntro::img_() {
  tween_child("intro_image", {media::TweenProperty::ScaleY}, 1, 1.5, "easeOutElastic", {{"overshoot", 5000}});
  after(0.3, &MainIntro::title_);
  after(1.3, &MainIntro::title_);
}

void MainIntro::title_() {
  tween_child("introTitle", {media::TweenProperty::ScaleY}, 1, 1.4, "easeOutElastic");
  after(1.3, &MainIntro::btn_);
}

void MainIntro::btn_() {
  tween_child("skip_btn", {media::TweenProperty::ScaleY, media::TweenProperty::ScaleX}, 1, 1.5, "easeOutElastic");
  after(1.3, &MainIntro::countact_);
}

void MainIntro::countact_() {
  tween_child("countact_mc", {media::TweenProperty::Alpha}, 1, 2, "easeIN");
}

void MainIntro::onSkipClicked() {
  if (auto slot = loader.lock()) {
    slot->on_complete(key("mediaLoaded"), [this] { mediaLoaded(); });
    // Without a menu the intro comes back, links and skip working; the loader logged why.
    slot->on_failure(key("mediaFailed"), [this] { back_to_intro(); });
  }
  clip().show_frame(2);
}

void MainIntro::mediaLoaded() {
  auto slot = loader.lock();
  if (!slot) return;
  // A menu movie without its menu clip is shown as drawn: there is nothing better to go back to.
  if (auto* menu = screen_behaviour<U1menu>(slot->content(), "mainMenu_mc", "U1menu", "shown without being started")) {
    menu->init();
  }
}

void MainIntro::back_to_intro() {
  // Frame 1's entry sets the intro up again and replaces the slot that failed.
  if (clip().current_frame() == 2) clip().show_frame(1);
}

void MainIntro::gotoWeb() {
  URL_ = stage().publisher().website;
  stage().platform().open_address(URL_);
}

void MainIntro::gotoAbout() { stage().platform().new_mail(stage().publisher().sales_email); }

}  // namespace course
