#include "shell/intro_screen.hpp"

#include "media/platform.hpp"
#include "media/publisher_settings.hpp"
#include "shell/content_paths.hpp"
#include "shell/unit_menu.hpp"

namespace course {

namespace {

constexpr std::string_view kPicture = "intro_image";
constexpr std::string_view kTitle = "introTitle";
constexpr std::string_view kSkip = "skip_btn";
constexpr std::string_view kContact = "countact_mc";
constexpr std::string_view kWebsite = "website_mc";
constexpr std::string_view kAboutUs = "aboutus_mc";

}  // namespace

const media::BehaviourContract& IntroScreen::contract() {
  using media::ChildKind;
  static const media::BehaviourContract c{
      .class_name = "MainIntro",
      .placed_on = "the intro's `mainIntro_mc`",
      .note = "the addresses are the application's settings",
      .min_frames = 2,
      .children =
          {
              {.name = std::string(kPicture), .role = "stretches in"},
              {.name = std::string(kTitle), .role = "stretches in"},
              {.name = std::string(kSkip), .role = "leads to the menu"},
              {.name = std::string(kContact),
               .kind = ChildKind::Clip,
               .role = "the contact strip holds the two links",
               .children = {{.name = std::string(kWebsite), .role = "opens the website"},
                            {.name = std::string(kAboutUs), .role = "writes an e-mail"}}},
          },
  };
  return c;
}

void IntroScreen::enter_frame(int frame) {
  clip().stop();
  // Loaded by the launcher, the intro hangs in no tree until the hand-over, whose init binds
  // again: a miss is told then, once, by the place the intro shows at.
  if (on_stage()) {
    bind_children(frame);
  } else {
    bind_children_quietly(frame);
  }
  if (frame == 1) {
    if (media::Clip* title = bound(kTitle)) title->set_scale_y(0);
    if (media::Clip* skip = bound(kSkip)) {
      skip->set_scale_x(0);
      skip->set_scale_y(0);
    }
    wire_and_start();
  } else if (frame == 2) {
    // The frame shown after the skip: the menu loads into the slot made by init.
    if (auto slot = loader_.lock()) {
      slot->load(paths::kMenu);
    } else {
      report("no loader slot to load the menu into");
    }
  }
}

void IntroScreen::init() {
  // The launcher runs this once the intro hangs in its tree: binding again names a missing
  // child by the place it has now.
  bind_children(clip().current_frame());
  wire_and_start();
}

void IntroScreen::wire_and_start() {
  if (media::Clip* web = bound(kContact, kWebsite)) {
    wire_click(*web, "gotoWeb", [this](const media::MouseEvent&) { platform().open_address(publisher().website); });
  }
  if (media::Clip* about = bound(kContact, kAboutUs)) {
    wire_click(*about, "gotoAbout", [this](const media::MouseEvent&) { platform().new_mail(publisher().sales_email); });
  }
  if (media::Clip* skip_button = bound(kSkip)) {
    wire_click(*skip_button, "onSkipClicked", [this](const media::MouseEvent&) { skip(); });
  }

  spring_picture();

  discard_slot(loader_);
  loader_ = add_slot("loader");
}

void IntroScreen::tween_child(std::string_view child, std::initializer_list<media::TweenProperty> properties,
                              double end, double seconds, std::string_view easing, media::EasingParams params) {
  // The animation belongs to frame 1: after the skip its children may be gone, which is no fault.
  media::Clip* target = clip().current_frame() == 1 ? bound(child) : clip().child(child);
  if (!target) return;
  media::TweenRequest motion;
  for (media::TweenProperty p : properties) motion.to.emplace_back(p, end);
  motion.seconds = seconds;
  motion.easing = std::string(easing);
  motion.params = std::move(params);
  tween(*target, std::move(motion));
}

void IntroScreen::then(double seconds, void (IntroScreen::*step)()) {
  // The delay dies with the intro clip, so the step never runs on a released behaviour.
  after(seconds, [this, step] { (this->*step)(); });
}

void IntroScreen::spring_picture() {
  tween_child(kPicture, {media::TweenProperty::ScaleY}, 1, 1.5, "easeOutElastic", {{"overshoot", 5000}});
  then(0.3, &IntroScreen::spring_title);
  then(1.3, &IntroScreen::spring_title);
}

void IntroScreen::spring_title() {
  tween_child(kTitle, {media::TweenProperty::ScaleY}, 1, 1.4, "easeOutElastic");
  then(1.3, &IntroScreen::spring_skip);
}

void IntroScreen::spring_skip() {
  tween_child(kSkip, {media::TweenProperty::ScaleY, media::TweenProperty::ScaleX}, 1, 1.5, "easeOutElastic");
  then(1.3, &IntroScreen::fade_in_contact);
}

void IntroScreen::fade_in_contact() { tween_child(kContact, {media::TweenProperty::Alpha}, 1, 2, "easeIN"); }

void IntroScreen::skip() {
  if (auto slot = loader_.lock()) {
    slot->on_complete(key("menu_loaded"), [this] { start_menu(); });
    // Without a menu the intro comes back, links and skip working; the loader logged why.
    slot->on_failure(key("menu_failed"), [this] { back_to_intro(); });
  }
  clip().show_frame(2);
}

void IntroScreen::start_menu() {
  auto slot = loader_.lock();
  if (!slot) return;
  // A menu movie without its menu clip is shown as drawn: there is nothing better to go back to.
  if (auto* menu = screen_behaviour<UnitMenu>(slot->content(), "mainMenu_mc", "shown without being started")) {
    menu->set_up_page(kFirstPage);
  }
}

void IntroScreen::back_to_intro() {
  // Frame 1's entry sets the intro up again and replaces the slot that failed.
  if (clip().current_frame() == 2) clip().show_frame(1);
}

}  // namespace course
