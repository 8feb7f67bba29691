/*
 * Lets the child drag items onto targets, where item k belongs on target k, and can draw a line
 * from each item's home to where it stands. A press starts the drag and switches the check on; the
 * release puts the item on a free target or sends it home. Balnk says whether a target is free and
 * an item's dropObj which target it stands on, so a step that moves an item off a target has to
 * update both. The check sends wrong items home and leaves right ones in place.
 */
#include "exercises/MatchExercise.hpp"

#include <string>

#include "media/clip.hpp"
#include "media/stage.hpp"

namespace course {

using media::Clip;
using media::MouseEvent;
using media::MouseEventType;

namespace {
constexpr double kLineThickness = 3;
constexpr std::uint32_t kLineColour = 0x999999;
constexpr double kLineAlpha = 1;
}  // namespace

// The overlay origin given here is a start value; setup replaces it before any overlay can show.
MatchExercise::MatchExercise()
    : ExerciseCycle(CycleStyle{{-15, -16}, "checkWords", "removefeedBack", "playAgain", false}) {}

void MatchExercise::setup() {
  counter = 1;
  flag = false;
  flagDrag = false;
  int n = setting("pairs").as_int();
  // Zero and negative counts become 0, as a negative number cast to size_t would turn into a huge
  // one; bindChildren then refuses 0.
  pairs = n > 0 ? static_cast<std::size_t>(n) : 0;
  lines = setting("lines").as_bool();
  int position = setting("linePosition").as_int();
  linePosition = position > 0 ? static_cast<std::size_t>(position) : 0;
  media::Point overlay = lines ? media::Point{-14.85, -15.95} : media::Point{-15, -16};
  overlay.x = setting("overlayX").as_number(overlay.x);
  overlay.y = setting("overlayY").as_number(overlay.y);
  setOverlayPosition(overlay);
  ready_ = bindChildren();
  if (ready_) init();
}

// Everything the exercise touches must be there, or it stays as authored and does nothing.
bool MatchExercise::bindChildren() {
  std::string missing;
  auto need = [&](const std::string& name) -> std::shared_ptr<Clip> {
    auto c = clip().child_ptr(name);
    if (!c) missing += (missing.empty() ? "" : ", ") + name;
    return c;
  };
  DragArr.assign(pairs, DragItem{});
  DropArr.assign(pairs, DropTarget{});
  for (std::size_t k = 0; k < pairs; ++k) {
    DragArr[k].item = need("drag" + std::to_string(k));
    DropArr[k].target = need("drop" + std::to_string(k));
  }
  need("checkBtn");
  need("againBtn");
  bool ok = true;
  if (pairs == 0) {
    report("pairs setting is missing or below 1; the exercise is not set up");
    ok = false;
  }
  if (!missing.empty()) {
    report("missing children " + missing + "; the exercise is not set up");
    ok = false;
  }
  // A position equal to the number of children is allowed and inserts at the end: with 10
  // children, 10 passes and 11 is refused.
  if (lines && clip().num_children() < linePosition) {
    report("linePosition " + std::to_string(linePosition) + " lies above its " +
           std::to_string(clip().num_children()) + " children; the exercise is not set up");
    ok = false;
  }
  if (!ok) {
    // The arrays are emptied but pairs keeps its value, so loops up to pairs must not run after a
    // failure. The ready_ test in init sees to that: no item gets a press handler, so the check is
    // never switched on.
    DragArr.clear();
    DropArr.clear();
  }
  return ok;
}

void MatchExercise::init() {
  if (!ready_) return;
  for (std::size_t k = 0; k < pairs; ++k) {
    auto item = DragArr[k].item.lock();
    if (!item) continue;
    // Home is wherever the item stands now, so on a replay clearAnswers must have moved it back
    // first.
    DragArr[k].xPos = item->x();
    DragArr[k].yPos = item->y();
    if (lines) {
      // The previous round's layer goes, so the clip holds one layer per item however often
      // the exercise is played.
      if (auto old = DragArr[k].line.lock(); old && old->parent() == &clip()) clip().remove_child(old.get());
      auto layer = stage().create_clip();
      clip().insert_child_at(layer, linePosition);
      DragArr[k].line = layer;
    }
    DropArr[k].Balnk = true;
    item->on(MouseEventType::Press, key("dragObj"), [this](const MouseEvent& e) { dragObj(e); });
    item->set_mouse_children(false);
    item->set_button_mode(true);
  }
}

// With lines, a press turns the redraw on and a drop leaves it on, so the line also follows the
// item's jump to its target or home. A wrong check turns it off.
bool MatchExercise::redrawOn() const { return clip().has_frame_callback(key("drawLine")); }

void MatchExercise::dragObj(const MouseEvent& event) {
  Clip* pressed = event.current_target;
  if (!pressed) return;
  int index = indexAfter(pressed->name(), "drag");
  if (index < 0 || static_cast<std::size_t>(index) >= pairs) return;
  auto k = static_cast<std::size_t>(index);
  currentObj = k;
  if (lines) lineSprite = DragArr[k].line;
  activateCheck();
  stage().start_drag(*pressed);
  if (lines) clip().add_frame_callback(key("drawLine"), [this] { drawLine(); });
  stage().on_release(clip(), key("dropObj"), [this](const MouseEvent& e) { dropObj(e); });
  // The target is free from the press on, so the item can be put back on it.
  if (DragArr[k].dropObj) DropArr[*DragArr[k].dropObj].Balnk = true;
}

void MatchExercise::drawLine() {
  if (!currentObj) return;
  auto layer = lineSprite.lock();
  auto item = DragArr[*currentObj].item.lock();
  if (!layer || !item) return;
  layer->set_name("conecter");
  const DragItem& d = DragArr[*currentObj];
  drawSegment(*layer, d.xPos, d.yPos, item->x(), item->y());
}

void MatchExercise::dropObj(const MouseEvent& event) {
  (void)event;
  stage().stop_drag();
  stage().off_release(key("dropObj"));
  if (!currentObj) return;
  DragItem& d = DragArr[*currentObj];
  auto item = d.item.lock();
  if (!item) return;
  flag = false;
  // The first free target in index order wins, not the nearest: an item touching free targets 0
  // and 1 goes to 0. Whether it is the right one is left to judge.
  for (std::size_t k = 0; k < pairs && !flag; ++k) {
    auto target = DropArr[k].target.lock();
    if (!target || !DropArr[k].Balnk || !item->hit_test(*target)) continue;
    DropArr[k].Balnk = false;
    item->set_position(target->x(), target->y());
    d.dropObj = k;
    flag = true;
  }
  if (!flag) {
    item->set_position(d.xPos, d.yPos);
    freeTarget(d.dropObj);
  }
}

bool MatchExercise::judge() {
  flagDrag = true;
  for (std::size_t k = 0; k < pairs; ++k) {
    auto item = DragArr[k].item.lock();
    auto target = DropArr[k].target.lock();
    // Right means touching its own target at this moment; the dropObj link is not consulted. With
    // item 0 on target 1 and item 1 on target 0, both go home and both targets become free. The
    // loop runs on after a wrong item, so one check takes back all of them.
    if (item && target && item->hit_test(*target)) continue;
    goHome(k);
    if (auto layer = DragArr[k].line.lock()) layer->drawing().clear();
    DropArr[k].Balnk = true;
    // The target the wrong item stood on is free as well: nothing stands on it any more.
    freeTarget(DragArr[k].dropObj);
    flagDrag = false;
  }
  return flagDrag;
}

void MatchExercise::afterTryAgain(Clip* overlay) {
  if (!lines) return;
  clip().remove_frame_callback(key("drawLine"));
  // The counter has already been raised: with a try-again overlay of 4 frames, the third wrong
  // check takes it from 3 to 4 and reveals the answers.
  if (overlay && counter == overlay->total_frames()) revealAnswers();
}

// The last try of the kind with lines: every item on its own target with its line, and only
// play again left to do.
void MatchExercise::revealAnswers() {
  deactivateCheck();
  createRefreshBtn();
  for (std::size_t k = 0; k < pairs; ++k) {
    auto item = DragArr[k].item.lock();
    auto target = DropArr[k].target.lock();
    if (!item) continue;
    if (target) item->set_position(target->x(), target->y());
    item->set_mouse_enabled(false);
  }
  allLine();
}

void MatchExercise::allLine() {
  for (std::size_t k = 0; k < pairs; ++k) {
    auto layer = DragArr[k].line.lock();
    auto target = DropArr[k].target.lock();
    if (!layer) continue;
    // Cleared even when the target is gone, so no line from an earlier drag stays on show.
    layer->drawing().clear();
    if (target) drawSegment(*layer, DragArr[k].xPos, DragArr[k].yPos, target->x(), target->y());
  }
}

void MatchExercise::lockItems() {
  for (auto& d : DragArr)
    if (auto item = d.item.lock()) item->set_mouse_enabled(false);
}

void MatchExercise::clearAnswers() {
  for (std::size_t k = 0; k < pairs; ++k) {
    if (auto layer = DragArr[k].line.lock()) layer->drawing().clear();
    goHome(k);
    DropArr[k].Balnk = true;
    DragArr[k].dropObj.reset();
    // Undoes the lock set by lockItems after a right check or by revealAnswers after the last try.
    if (auto item = DragArr[k].item.lock()) item->set_mouse_enabled(true);
  }
}

void MatchExercise::goHome(std::size_t index) {
  if (auto item = DragArr[index].item.lock()) item->set_position(DragArr[index].xPos, DragArr[index].yPos);
}

void MatchExercise::freeTarget(std::optional<std::size_t>& link) {
  if (link && *link < DropArr.size()) DropArr[*link].Balnk = true;
  link.reset();
}

void MatchExercise::drawSegment(Clip& layer, double fromX, double fromY, double toX, double toY) {
  media::Drawing& d = layer.drawing();
  // Each layer holds one segment; without the clear, the redraw during a drag would leave a trail
  // of old lines.
  d.clear();
  d.line_style(kLineThickness, kLineColour, kLineAlpha);
  d.move_to(fromX, fromY);
  d.line_to(toX, toY);
}

}  // namespace course
