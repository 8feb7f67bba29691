/*
 * Runs a matching round in which the item numbered k belongs on the target numbered k. `setup`
 * reads the settings and binds the pairs, and `init` then records the homes and wires the presses.
 * A press starts the drag and the line redraw, and the release ends in `drop`, which snaps the
 * item or sends it home. The base cycle calls `judge`, then either `lock_items` or
 * `after_try_again`, and on play again `clear_answers` followed by `init`. The handlers share
 * `items_`, `targets_` and `dragged_`; an item's `on_target` and its target's `free` flag describe
 * the same hold and have to change together.
 */
#include "exercises/match_exercise.hpp"

#include <string>

#include "media/clip.hpp"

namespace course {

using media::Clip;
using media::MouseEvent;
using media::MouseEventType;

namespace {
constexpr double kLineThickness = 3;
constexpr std::uint32_t kLineColour = 0x999999;
constexpr double kLineAlpha = 1;
constexpr std::string_view kDragPrefix = "drag";
constexpr std::string_view kDropPrefix = "drop";
}  // namespace

const media::BehaviourContract& MatchExercise::contract() {
  using media::SettingType;
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid.
  static const media::BehaviourContract c = [] {
    media::BehaviourContract match = cycle_contract("MatchExercise", "a match exercise clip");
    // The pairs first: a clip lacking children names them in this order.
    match.children.insert(match.children.begin(),
                          {media::ChildNeed{.name = std::string(kDragPrefix), .numbered = true,
                                            .count = {.setting = "pairs"}, .role = "a drag item"},
                           media::ChildNeed{.name = std::string(kDropPrefix), .numbered = true,
                                            .count = {.setting = "pairs"},
                                            .role = "the drop target of the drag item of its number"}});
    match.settings = {
        {.name = "pairs", .required = true, .low = 1, .high = 99, .role = "n"},
        {.name = "lines", .type = SettingType::Flag, .fallback = "false", .role = "a line joins each item to its home"},
        {.name = "linePosition", .low = 0, .high = 100000,
         .role = "stacking place of the line layers, with lines"},
        {.name = "overlayX", .type = SettingType::Number, .fallback = "-15", .fallback_while = "lines",
         .fallback_while_on = "-14.85", .role = "where both overlays go"},
        {.name = "overlayY", .type = SettingType::Number, .fallback = "-16", .fallback_while = "lines",
         .fallback_while_on = "-15.95", .role = "where both overlays go"},
    };
    return match;
  }();
  return c;
}

// The overlays' place is a setting of the clip, read at setup.
MatchExercise::MatchExercise()
    : ExerciseCycle(CycleStyle{{}, false}) {}

void MatchExercise::setup() {
  // The pair count has to be known before `take_pairs`, which sizes both lists by it and reads 0
  // as unusable.
  pairs_ = static_cast<std::size_t>(whole_number_setting("pairs"));
  lines_ = flag_setting("lines");
  line_position_ = static_cast<std::size_t>(whole_number_setting("linePosition"));
  set_overlay_position({number_setting("overlayX"), number_setting("overlayY")});
  ready_ = take_pairs(bind_children_quietly(1));
  if (ready_) init();
}

// Everything the exercise touches must be there, or it stays as authored and does nothing.
bool MatchExercise::take_pairs(const std::vector<std::string>& missing_children) {
  // Problems are collected rather than returned at the first, so one run reports them all.
  bool ok = true;
  if (pairs_ == 0) {
    report("pairs setting is missing or outside its range; the exercise is not set up");
    ok = false;
  }
  std::string missing;
  for (const std::string& name : missing_children) missing += (missing.empty() ? "" : ", ") + name;
  if (!missing.empty()) {
    report("missing children " + missing + "; the exercise is not set up");
    ok = false;
  }
  // A position equal to the child count is still valid, as it appends: with 6 children, 6 passes
  // and 7 is refused.
  if (lines_ && clip().num_children() < line_position_) {
    report("linePosition " + std::to_string(line_position_) + " lies above its " +
           std::to_string(clip().num_children()) + " children; the exercise is not set up");
    ok = false;
  }
  if (!ok) return false;
  auto taken = [this](std::string_view prefix, std::size_t k) {
    Clip* child = bound(std::string(prefix) + std::to_string(k));
    return child ? child->weak_from_this() : std::weak_ptr<Clip>();
  };
  // Fresh entries carry no hold and no line layer, so the first `init` finds no old layer to
  // remove.
  items_.assign(pairs_, DragItem{});
  targets_.assign(pairs_, DropTarget{});
  for (std::size_t k = 0; k < pairs_; ++k) {
    items_[k].item = taken(kDragPrefix, k);
    targets_[k].target = taken(kDropPrefix, k);
  }
  return true;
}

// Runs at setup and again after `clear_answers`. The homes are read from where the items stand
// now, so the items must be back home before this runs; otherwise a target's place would become
// the new home.
void MatchExercise::init() {
  if (!ready_) return;
  for (std::size_t k = 0; k < pairs_; ++k) {
    auto item = items_[k].item.lock();
    if (!item) continue;
    items_[k].home_x = item->x();
    items_[k].home_y = item->y();
    if (lines_) {
      // The previous round's layer goes, so the clip holds one layer per item however often
      // the exercise is played.
      if (auto old = items_[k].line.lock(); old && old->parent() == &clip()) clip().remove_child(old.get());
      auto layer = create_clip();
      // Layers go in at the same index, so a later one pushes the earlier ones up: with position 2
      // and three pairs, the layers of items 2, 1 and 0 end at 2, 3 and 4.
      clip().insert_child_at(layer, line_position_);
      items_[k].line = layer;
    }
    targets_[k].free = true;
    item->on(MouseEventType::Press, key("dragObj"), [this](const MouseEvent& e) { start_dragging(e); });
    item->set_mouse_children(false);
    item->set_button_mode(true);
  }
}

bool MatchExercise::redraw_on() const { return clip().has_frame_callback(key("drawLine")); }

void MatchExercise::start_dragging(const MouseEvent& event) {
  Clip* pressed = event.current_target;
  if (!pressed) return;
  std::optional<int> index = number_after(pressed->name(), kDragPrefix);
  // Indexes run from 0, so with 12 pairs `drag11` is the last accepted. A negative number turns
  // into a huge `size_t` and is refused by the same test.
  if (!index || static_cast<std::size_t>(*index) >= pairs_) return;
  auto k = static_cast<std::size_t>(*index);
  dragged_ = k;
  // The press itself counts as the answering action, so the check becomes active even if the item
  // then goes home.
  activate_check();
  start_drag(*pressed);
  // The callback outlasts the release, so the next frame draws the line to where the item landed.
  if (lines_) clip().add_frame_callback(key("drawLine"), [this] { draw_line(); });
  on_release("dropObj", [this](const MouseEvent&) { drop(); });
  // The target is free from the press on, so the item can be put back on it.
  if (items_[k].on_target) targets_[*items_[k].on_target].free = true;
}

// Follows the item pressed last; the lines of the other items keep what was drawn before.
void MatchExercise::draw_line() {
  if (!dragged_) return;
  const DragItem& d = items_[*dragged_];
  auto layer = d.line.lock();
  auto item = d.item.lock();
  if (!layer || !item) return;
  layer->set_name("conecter");
  draw_segment(*layer, d.home_x, d.home_y, item->x(), item->y());
}

void MatchExercise::drop() {
  stop_drag();
  off_release("dropObj");
  if (!dragged_) return;
  DragItem& d = items_[*dragged_];
  auto item = d.item.lock();
  if (!item) return;
  bool placed = false;
  // Lowest index wins: an item over free targets 2 and 5 lands on 2. Held targets are passed over.
  for (std::size_t k = 0; k < pairs_ && !placed; ++k) {
    auto target = targets_[k].target.lock();
    if (!target || !targets_[k].free || !item->hit_test(*target)) continue;
    targets_[k].free = false;
    item->set_position(target->x(), target->y());
    // Overwriting the old link loses nothing, as the press already freed that target.
    d.on_target = k;
    placed = true;
  }
  if (!placed) {
    item->set_position(d.home_x, d.home_y);
    free_target(d.on_target);
  }
}

// Right means overlapping the target of the item's own index at this moment; `on_target` isn't
// consulted. An item never moved is wrong too, unless its home overlaps that target.
bool MatchExercise::judge() {
  bool right = true;
  for (std::size_t k = 0; k < pairs_; ++k) {
    auto item = items_[k].item.lock();
    auto target = targets_[k].target.lock();
    if (item && target && item->hit_test(*target)) continue;
    go_home(k);
    if (auto layer = items_[k].line.lock()) layer->drawing().clear();
    targets_[k].free = true;
    // The target the wrong item stood on is free as well: nothing stands on it any more.
    free_target(items_[k].on_target);
    right = false;
  }
  return right;
}

void MatchExercise::after_try_again(Clip* overlay) {
  if (!lines_) return;
  clip().remove_frame_callback(key("drawLine"));
  // The counter starts at 1 and is raised before this call, so with a four-frame overlay the third
  // wrong check has `tries()` at 4 and reveals the answers.
  if (overlay && tries() == overlay->total_frames()) reveal_answers();
}

void MatchExercise::reveal_answers() {
  deactivate_check();
  activate_play_again();
  for (std::size_t k = 0; k < pairs_; ++k) {
    auto item = items_[k].item.lock();
    auto target = targets_[k].target.lock();
    if (!item) continue;
    if (target) item->set_position(target->x(), target->y());
    // The items stay locked until `clear_answers` gives them the mouse back, so play again is the
    // way on.
    item->set_mouse_enabled(false);
  }
  // The answers' lines: every item's home joined to its own target.
  for (std::size_t k = 0; k < pairs_; ++k) {
    auto layer = items_[k].line.lock();
    auto target = targets_[k].target.lock();
    if (!layer) continue;
    // Clears here as well as in `draw_segment`, so a layer whose target is gone doesn't keep an
    // old line.
    layer->drawing().clear();
    if (target) draw_segment(*layer, items_[k].home_x, items_[k].home_y, target->x(), target->y());
  }
}

void MatchExercise::lock_items() {
  for (auto& d : items_)
    if (auto item = d.item.lock()) item->set_mouse_enabled(false);
}

// Sends the items home before the cycle calls `init`, which takes their positions as the homes.
void MatchExercise::clear_answers() {
  for (std::size_t k = 0; k < pairs_; ++k) {
    if (auto layer = items_[k].line.lock()) layer->drawing().clear();
    go_home(k);
    targets_[k].free = true;
    // A plain reset is enough, as the loop frees every target by its own index.
    items_[k].on_target.reset();
    if (auto item = items_[k].item.lock()) item->set_mouse_enabled(true);
  }
}

void MatchExercise::go_home(std::size_t index) {
  if (auto item = items_[index].item.lock()) item->set_position(items_[index].home_x, items_[index].home_y);
}

// Frees the held target and drops the link in one step, so the two can't disagree; an empty link
// is left as it is.
void MatchExercise::free_target(std::optional<std::size_t>& link) {
  if (link && *link < targets_.size()) targets_[*link].free = true;
  link.reset();
}

// Replaces whatever the layer held, so repeated calls during a drag leave one line instead of a
// trail.
void MatchExercise::draw_segment(Clip& layer, double from_x, double from_y, double to_x, double to_y) {
  media::Drawing& d = layer.drawing();
  d.clear();
  d.line_style(kLineThickness, kLineColour, kLineAlpha);
  d.move_to(from_x, from_y);
  d.line_to(to_x, to_y);
}

}  // namespace course
