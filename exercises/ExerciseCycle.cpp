/*
 * Runs the loop of answer, check and retry. An answer switches the check button on, a check asks
 * the mechanic to judge, and the result puts up a good or a try-again overlay. A right check locks
 * the items and offers play again, which clears the answers and calls init once more. The weak
 * pointers feedBack and fullAnswer are passed as member pointers, so the same functions create,
 * close and take off both overlays. Handlers are removed by the key that added them, so both sides
 * must use the same name.
 */
#include "exercises/ExerciseCycle.hpp"

#include <charconv>

#include "media/clip.hpp"
#include "media/clip_place.hpp"

namespace course {

using media::Clip;
using media::MouseEvent;
using media::MouseEventType;

namespace {
const std::string kGoodClose = "removegood";
}

void ExerciseCycle::enter_frame(int frame) {
  // A later return to frame 1 is ignored, as a second setup would throw away the answers in
  // progress.
  if (frame != 1 || started_) return;
  started_ = true;
  clip().stop();
  // Neither button does anything, nor shows the hand, until the cycle switches it on.
  deactivateCheck();
  removeRefreshBtn();
  setup();
}

// ---- buttons ---------------------------------------------------------------------------------

void ExerciseCycle::activateCheck() {
  Clip* button = requireChild("checkBtn");
  if (!button) return;
  button->set_button_mode(true);
  button->set_mouse_enabled(true);
  button->on(MouseEventType::Click, key(style_.checkOp), [this](const MouseEvent& e) { check(e); });
}

void ExerciseCycle::deactivateCheck() {
  Clip* button = clip().child("checkBtn");
  if (!button) return;
  button->off(MouseEventType::Click, key(style_.checkOp));
  button->set_button_mode(false);
  button->set_mouse_enabled(false);
}

void ExerciseCycle::createRefreshBtn() {
  Clip* button = requireChild("againBtn");
  if (!button) return;
  button->set_button_mode(true);
  button->set_mouse_enabled(true);
  button->on(MouseEventType::Click, key(style_.playAgainOp), [this](const MouseEvent& e) { playAgain(e); });
}

void ExerciseCycle::removeRefreshBtn() {
  Clip* button = clip().child("againBtn");
  if (!button) return;
  button->off(MouseEventType::Click, key(style_.playAgainOp));
  button->set_button_mode(false);
  button->set_mouse_enabled(false);
}

// ---- check -----------------------------------------------------------------------------------

void ExerciseCycle::check(const MouseEvent& event) {
  (void)event;
  if (style_.stopsSounds) stop_all_sounds();
  if (judge())
    showGood();
  else
    showTryAgain();
}

void ExerciseCycle::showGood() {
  createOverlay("Good", kGoodClose, &ExerciseCycle::fullAnswer);
  // With the check off and the items locked, a solved exercise can't be judged again before play
  // again and a new answer.
  deactivateCheck();
  createRefreshBtn();
  lockItems();
}

void ExerciseCycle::showTryAgain() {
  // Raised before the overlay is made, as createOverlay shows the frame of this number: the first
  // wrong check takes it from 1 to 2, so frame 2 is asked for.
  ++counter;
  // Only one try-again overlay is kept, so one still showing goes before the next comes:
  // every overlay on screen can then be closed.
  auto overlay = createOverlay("Wrong", style_.closeTryOp, &ExerciseCycle::feedBack);
  afterTryAgain(overlay.get());
}

std::shared_ptr<Clip> ExerciseCycle::createOverlay(std::string_view symbol, const std::string& closeOp,
                                                   std::weak_ptr<Clip> ExerciseCycle::*field) {
  takeOff(this->*field, closeOp);
  auto overlay = create_library_clip(symbol);
  if (!overlay) {
    reportOnce("the movie has no library clip " + std::string(symbol) + ", so no overlay shows");
    return nullptr;
  }
  clip().add_child(overlay);
  overlay->set_position(style_.overlay.x, style_.overlay.y);
  // The try-again overlay stands at the frame of the try (its last when the count passes it).
  // The frame is shown before the close button is wired, as a new frame may rebuild it.
  if (field == &ExerciseCycle::feedBack) overlay->show_frame(counter);
  // The field is weak and does not keep the overlay alive; it only lets takeOff and closeOverlay
  // find it again.
  this->*field = overlay;
  if (Clip* close = overlay->child("exitTry")) {
    close->set_button_mode(true);
    close->on(MouseEventType::Click, key(closeOp),
              [this, closeOp, field](const MouseEvent& e) { closeOverlay(e, closeOp, field); });
  } else {
    reportOnce("library clip " + std::string(symbol) + " has no child exitTry, so it can't be closed");
  }
  return overlay;
}

// ---- close -----------------------------------------------------------------------------------

void ExerciseCycle::removegood(const MouseEvent& event) { closeOverlay(event, kGoodClose, &ExerciseCycle::fullAnswer); }

void ExerciseCycle::closeTryAgain(const MouseEvent& event) {
  closeOverlay(event, style_.closeTryOp, &ExerciseCycle::feedBack);
}

void ExerciseCycle::closeOverlay(const MouseEvent& event, const std::string& closeOp,
                                 std::weak_ptr<Clip> ExerciseCycle::*field) {
  Clip* button = event.current_target;
  if (!button) return;
  button->off(MouseEventType::Click, key(closeOp));
  // The overlay is the ancestor of the close button that lies directly in the exercise clip.
  Clip* overlay = button;
  while (overlay && overlay->parent() != &clip()) overlay = overlay->parent();
  // Null here means the walk ran out of parents: the button is no longer inside the exercise clip,
  // so there is nothing to remove.
  if (!overlay) return;
  // Cleared only when it points at the overlay being closed, so another overlay of the same kind
  // keeps its link.
  if ((this->*field).lock().get() == overlay) (this->*field).reset();
  clip().remove_child(overlay);
}

void ExerciseCycle::takeOff(std::weak_ptr<Clip>& field, const std::string& closeOp) {
  // The locked pointer keeps the overlay alive to the end of this function, so the field can be
  // emptied first.
  auto overlay = field.lock();
  field.reset();
  if (!overlay) return;
  if (Clip* close = overlay->child("exitTry")) close->off(MouseEventType::Click, key(closeOp));
  if (overlay->parent() == &clip()) clip().remove_child(overlay.get());
}

// ---- play again ------------------------------------------------------------------------------

void ExerciseCycle::playAgain(const MouseEvent& event) {
  (void)event;
  if (style_.stopsSounds) stop_all_sounds();
  takeOff(fullAnswer, kGoodClose);
  takeOff(feedBack, style_.closeTryOp);
  counter = 1;
  // Must come before init, which may read start positions: MatchExercise takes each item's current
  // place as its home, so the items have to be back by then.
  clearAnswers();
  removeRefreshBtn();
  // The check waits for the next answering action.
  deactivateCheck();
  init();
}

// ---- helpers ---------------------------------------------------------------------------------

Clip* ExerciseCycle::requireChild(std::string_view name) const {
  Clip* c = clip().child(name);
  if (!c) reportOnce("missing child " + std::string(name));
  return c;
}

void ExerciseCycle::report(std::string_view what) const { log(media::clip_place(clip()) + ": " + std::string(what)); }

void ExerciseCycle::reportOnce(std::string_view what) const {
  log_once(media::clip_place(clip()) + ": " + std::string(what));
}

int ExerciseCycle::indexAfter(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return -1;
  std::string_view digits = name.substr(prefix.size());
  int value = -1;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole rest of the name must be a number from 0 up. With the prefix "drag", "drag07" gives
  // 7, while "drag1x" stops before the end, "drag-3" is negative and a number too big for int sets
  // ec, so these give -1.
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 0) return -1;
  return value;
}

}  // namespace course
