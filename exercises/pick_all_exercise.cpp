#include "exercises/pick_all_exercise.hpp"

#include <algorithm>

#include "media/clip.hpp"

namespace course {

using media::Clip;
using media::MouseEvent;
using media::MouseEventType;

namespace {
constexpr int kFrameOff = 1;
constexpr int kFrameOn = 2;
constexpr std::string_view kItemPrefix = "ch";
}  // namespace

const media::BehaviourContract& PickAllExercise::contract() {
  using media::SettingType;
  static const media::BehaviourContract c = [] {
    media::BehaviourContract pick = cycle_contract("PickAllExercise", "a pick-all exercise clip");
    pick.children.push_back({.name = std::string(kItemPrefix),
                             .numbered = true,
                             .count = {.setting = "numOfQuestion"},
                             .kind = media::ChildKind::Clip,
                             .min_frames = 2,
                             .role = "an item: frame 1 off, frame 2 on"});
    pick.settings = {
        {.name = "numOfQuestion", .required = true, .low = 1, .high = 999, .role = "items"},
        {.name = "rightAns", .type = SettingType::TextList, .required = true,
         .role = "list of item names, `\"ch3\"`"},
    };
    return pick;
  }();
  return c;
}

PickAllExercise::PickAllExercise()
    : ExerciseCycle(CycleStyle{{-14.7, -17.95}, true}) {}

std::string PickAllExercise::item_name(unsigned index) { return std::string(kItemPrefix) + std::to_string(index); }

bool PickAllExercise::is_right(const std::string& name) const {
  return std::find(key_.begin(), key_.end(), name) != key_.end();
}

void PickAllExercise::setup() {
  picks_.clear();
  // A count outside its declared range (past 999 is no page's) is told and read as none, as the
  // binding reads it: the exercise then has no items and can't be won, but runs.
  items_ = static_cast<unsigned>(whole_number_setting("numOfQuestion"));
  if (items_ == 0) report("numOfQuestion 0 leaves the exercise without items");
  // The key is a set: a name given twice would ask for more items than exist to be on.
  key_.clear();
  for (const std::string& name : text_list_setting("rightAns")) {
    if (is_right(name)) {
      report("rightAns names " + name + " twice");
      continue;
    }
    std::optional<int> index = number_after(name, kItemPrefix);
    if (!index || static_cast<unsigned>(*index) >= items_)
      report("rightAns names " + name + ", which is not an item; the exercise can't be won");
    key_.push_back(name);
  }
  // Missing items, as the declaration finds them, are one problem, told once, with what it
  // does to the key.
  std::string missing;
  bool keyed = false;
  for (const std::string& name : bind_children_quietly(1)) {
    if (!number_after(name, kItemPrefix)) continue;  // the buttons, told below
    missing += (missing.empty() ? "" : ", ") + name;
    keyed = keyed || is_right(name);
  }
  if (!missing.empty())
    report("missing items " + missing + (keyed ? "; rightAns names one of them, so the exercise can't be won" : ""));
  report_missing_buttons();
  init();
}

void PickAllExercise::init() {
  for (unsigned k = 0; k < items_; ++k) {
    Clip* item = bound(item_name(k));
    if (!item) continue;  // reported at setup
    item->on(MouseEventType::Click, key("select"), [this](const MouseEvent& e) { toggle(e); });
    item->set_button_mode(true);
    item->set_mouse_enabled(true);
  }
}

void PickAllExercise::toggle(const MouseEvent& event) {
  Clip* item = event.current_target;
  if (item) {
    const std::string& name = item->name();
    if (item->current_frame() == kFrameOff) {
      item->show_frame(kFrameOn);
      if (std::find(picks_.begin(), picks_.end(), name) == picks_.end()) picks_.push_back(name);
    } else {
      item->show_frame(kFrameOff);
      std::erase(picks_, name);
    }
  }
  // Any toggle is an answering action, even one that leaves nothing on.
  activate_check();
}

bool PickAllExercise::judge() {
  bool right = true;
  // Backwards, so the names still to visit keep their places while wrong ones are taken out.
  for (std::size_t k = picks_.size(); k-- > 0;) {
    if (is_right(picks_[k])) continue;
    if (Clip* item = bound(picks_[k])) item->show_frame(kFrameOff);
    right = false;
    picks_.erase(picks_.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return right && picks_.size() == key_.size();
}

void PickAllExercise::lock_items() {
  for (unsigned k = 0; k < items_; ++k)
    if (Clip* item = bound(item_name(k))) item->set_mouse_enabled(false);
}

void PickAllExercise::clear_answers() {
  for (unsigned k = 0; k < items_; ++k)
    if (Clip* item = bound(item_name(k))) item->show_frame(kFrameOff);
  picks_.clear();
}

}  // namespace course
