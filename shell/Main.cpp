#include "shell/Main.hpp"

namespace course {

namespace {

constexpr double dimmed = -0.3;
constexpr double normal = 0;

}  // namespace

void Main::enter_frame(int frame) {
  clip().stop();
  if (frame == 1) {
    color = BrightnessTransform{};
    initi();
  } else {
    // Only page 1 has entry behaviour. Wiring the buttons again here keeps a page whose
    // content places its own paging buttons working; for buttons that span every page it
    // changes nothing, since a handler attached twice is kept once.
    wire_paging_buttons();
  }
}

BrightnessTransform& Main::set_brightness(double value) {
  color.brightness = value;
  return color;
}

void Main::wire_paging_buttons() {
  if (media::Clip* next = required_child("next_mc")) {
    next->on(media::MouseEventType::Click, key("nextFun"), [this](const media::MouseEvent&) { nextFun(); });
  }
  if (media::Clip* back = required_child("back_mc")) {
    back->on(media::MouseEventType::Click, key("backFun"), [this](const media::MouseEvent&) { backFun(); });
  }
}

void Main::initi() {
  media::Clip* next = required_child("next_mc");
  media::Clip* back = required_child("back_mc");
  if (next) next->set_button_mode(true);
  if (back) back->set_button_mode(true);
  if (back && clip().current_frame() == 1) {
    back->set_mouse_enabled(false);
    set_brightness(dimmed).apply_to(*back);
    back->set_button_mode(false);
  }
  wire_paging_buttons();
}

void Main::nextFun() {
  stop_all_sounds();
  if (media::Clip* next = required_child("next_mc")) next->set_button_mode(true);
  if (media::Clip* back = required_child("back_mc")) back->set_button_mode(true);
  const int last = clip().total_frames();
  if (clip().current_frame() < last) clip().show_frame(clip().current_frame() + 1);
  const int shown = clip().current_frame();
  if (shown == last) {
    if (media::Clip* next = required_child("next_mc")) {
      next->set_button_mode(false);
      next->set_mouse_enabled(false);
      set_brightness(dimmed).apply_to(*next);
    }
  }
  if (shown != 1) {
    if (media::Clip* back = required_child("back_mc")) {
      back->set_mouse_enabled(true);
      set_brightness(normal).apply_to(*back);
    }
  }
}

void Main::backFun() {
  // The page turns first (page 1's entry dims back_mc), then the sounds stop.
  if (clip().current_frame() > 1) clip().show_frame(clip().current_frame() - 1);
  stop_all_sounds();
  if (media::Clip* next = required_child("next_mc")) {
    next->set_button_mode(true);
    next->set_mouse_enabled(true);
    set_brightness(normal).apply_to(*next);
  }
}

}  // namespace course
