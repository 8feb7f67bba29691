#include "exercises/exercise_cycle.hpp"

#include <algorithm>

#include "media/clip.hpp"
#include "media/symbol.hpp"

namespace course {

using media::Clip;
using media::MouseEvent;
using media::MouseEventType;

namespace {
// The handlers of the two overlays' close buttons, by what they do.
const std::string kGoodCloseOp = "close_well_done";
const std::string kTryAgainCloseOp = "close_try_again";
constexpr std::string_view kCloseButton = "exitTry";
// An inactive check or play-again button is dimmed as every control that leads nowhere is:
// on a touch screen there is no hand cursor to tell it apart from an active one.
constexpr double kInactiveBrightness = -0.3;
constexpr double kActiveBrightness = 0;

// A button the cycle switches on (hand cursor, mouse, full brightness) or off.
void set_active_look(Clip& button, bool active) {
  button.set_button_mode(active);
  button.set_mouse_enabled(active);
  button.set_brightness(active ? kActiveBrightness : kInactiveBrightness);
}
}  // namespace

media::BehaviourContract ExerciseCycle::cycle_contract(std::string class_name, std::string placed_on) {
  return media::BehaviourContract{
      .class_name = std::move(class_name),
      .placed_on = std::move(placed_on),
      .children = {{.name = std::string(kCheckButton), .role = "the check button"},
                   {.name = std::string(kAgainButton), .role = "the play-again button"}},
      .library = {{.symbol = "Good", .role = "the good overlay of the exercises", .child = std::string(kCloseButton)},
                  // Shown from frame 2 on, one frame per try; its close button must be on each.
                  {.symbol = "Wrong",
                   .role = "the try-again overlay of the exercises (a frame labelled `answers` is shown only "
                           "by a match with lines that reveals its answers; the others stop on the frame before)",
                   .child = std::string(kCloseButton),
                   .child_from = 2}},
      .family = std::string(kFamily),
  };
}

void ExerciseCycle::enter_frame(int frame) {
  if (frame != 1 || started_) return;
  started_ = true;
  clip().stop();
  // Neither button does anything, nor shows the hand, until the cycle switches it on; both
  // show dimmed until then.
  deactivate_check();
  deactivate_play_again();
  setup();
}

// ---- buttons ---------------------------------------------------------------------------------

void ExerciseCycle::report_missing_buttons() const {
  required_child(kCheckButton);
  required_child(kAgainButton);
}

void ExerciseCycle::activate_check() {
  Clip* button = required_child(kCheckButton);
  if (!button) return;
  set_active_look(*button, true);
  button->on(MouseEventType::Click, key("check"), [this](const MouseEvent&) { check(); });
}

void ExerciseCycle::deactivate_check() {
  Clip* button = clip().child(kCheckButton);
  if (!button) return;
  button->off(MouseEventType::Click, key("check"));
  set_active_look(*button, false);
}

void ExerciseCycle::activate_play_again() {
  Clip* button = required_child(kAgainButton);
  if (!button) return;
  set_active_look(*button, true);
  button->on(MouseEventType::Click, key("play_again"), [this](const MouseEvent&) { play_again(); });
}

void ExerciseCycle::deactivate_play_again() {
  Clip* button = clip().child(kAgainButton);
  if (!button) return;
  button->off(MouseEventType::Click, key("play_again"));
  set_active_look(*button, false);
}

// ---- check -----------------------------------------------------------------------------------

void ExerciseCycle::check() {
  if (style_.stops_sounds) stop_all_sounds();
  last_check_right_ = judge();
  if (last_check_right_)
    show_good();
  else
    show_try_again();
}

void ExerciseCycle::show_good() {
  show_overlay("Good", kGoodCloseOp, &ExerciseCycle::good_);
  deactivate_check();
  activate_play_again();
  lock_items();
}

void ExerciseCycle::show_try_again() {
  ++tries_;
  // Only one try-again overlay is kept, so one still showing goes before the next comes:
  // every overlay on screen can then be closed.
  auto overlay = show_overlay("Wrong", kTryAgainCloseOp, &ExerciseCycle::try_again_);
  after_try_again(overlay.get());
}

// One overlay serves every exercise of a movie. Its frame labelled `answers` says the answers are
// on show, so only a mechanic that shows them goes there; the others stay on the frame before it.
int ExerciseCycle::try_again_frame(const Clip& overlay) const {
  const media::Symbol* symbol = overlay.symbol();
  const int answers = symbol ? symbol->frame_of("answers") : 0;
  if (answers > 1 && !reveals_answers()) return std::min(tries_, answers - 1);
  return tries_;
}

std::shared_ptr<Clip> ExerciseCycle::show_overlay(std::string_view symbol, const std::string& close_op,
                                                  std::weak_ptr<Clip> ExerciseCycle::*field) {
  take_off(this->*field, close_op);
  auto overlay = create_library_clip(symbol);
  if (!overlay) {
    report("the movie has no library clip " + std::string(symbol) + ", so no overlay shows");
    return nullptr;
  }
  clip().add_child(overlay);
  overlay->set_position(style_.overlay.x, style_.overlay.y);
  // The try-again overlay stands at the frame of the try (its last when the count passes it).
  // The frame is shown before the close button is wired, as a new frame may rebuild it.
  if (field == &ExerciseCycle::try_again_) overlay->show_frame(try_again_frame(*overlay));
  this->*field = overlay;
  if (Clip* close = overlay->child(kCloseButton)) {
    close->set_button_mode(true);
    close->on(MouseEventType::Click, key(close_op),
              [this, close_op, field](const MouseEvent& e) { close_overlay(e, close_op, field); });
  } else {
    report("library clip " + std::string(symbol) + " has no child exitTry, so it can't be closed");
  }
  return overlay;
}

// ---- close -----------------------------------------------------------------------------------

void ExerciseCycle::close_overlay(const MouseEvent& event, const std::string& close_op,
                                  std::weak_ptr<Clip> ExerciseCycle::*field) {
  Clip* button = event.current_target;
  if (!button) return;
  button->off(MouseEventType::Click, key(close_op));
  // The overlay is the ancestor of the close button that lies directly in the exercise clip.
  Clip* overlay = button;
  while (overlay && overlay->parent() != &clip()) overlay = overlay->parent();
  if (!overlay) return;
  if ((this->*field).lock().get() == overlay) (this->*field).reset();
  clip().remove_child(overlay);
}

void ExerciseCycle::take_off(std::weak_ptr<Clip>& field, const std::string& close_op) {
  auto overlay = field.lock();
  field.reset();
  if (!overlay) return;
  if (Clip* close = overlay->child(kCloseButton)) close->off(MouseEventType::Click, key(close_op));
  if (overlay->parent() == &clip()) clip().remove_child(overlay.get());
}

// ---- play again ------------------------------------------------------------------------------

void ExerciseCycle::play_again() {
  if (style_.stops_sounds) stop_all_sounds();
  take_off(good_, kGoodCloseOp);
  take_off(try_again_, kTryAgainCloseOp);
  tries_ = 1;
  clear_answers();
  deactivate_play_again();
  // The check waits for the next answering action.
  deactivate_check();
  init();
}

}  // namespace course
