#include "exercises/PickAllExercise.hpp"

#include <algorithm>

#include "media/clip.hpp"

namespace course {

using media::Clip;
using media::MouseEvent;
using media::MouseEventType;

namespace {
constexpr int kOff = 1;
constexpr int kOn = 2;
}  // namespace

PickAllExercise::PickAllExercise()
    : ExerciseCycle(CycleStyle{{-14.7, -17.95}, "finalResult", "removeTry", "PlayAgain", true}) {}

std::string PickAllExercise::itemName(unsigned index) { return "ch" + std::to_string(index); }

bool PickAllExercise::isRight(const std::string& name) const {
  return std::find(rightAns.begin(), rightAns.end(), name) != rightAns.end();
}

void PickAllExercise::setup() {
  counter = 1;
  flag = false;
  yourAns.clear();
  int n = setting("numOfQuestion").as_int();
  if (n < 1) report("numOfQuestion " + std::to_string(n) + " leaves the exercise without items");
  numOfQuestion = n > 0 ? static_cast<unsigned>(n) : 0;
  // The key is a set: a name given twice would ask for more items than exist to be on.
  rightAns.clear();
  for (const std::string& name : setting("rightAns").as_strings()) {
    if (isRight(name)) {
      report("rightAns names " + name + " twice");
      continue;
    }
    int index = indexAfter(name, "ch");
    if (index < 0 || static_cast<unsigned>(index) >= numOfQuestion)
      report("rightAns names " + name + ", which is not an item; the exercise can't be won");
    rightAns.push_back(name);
  }
  // Missing items are one problem, told once, with what it does to the key.
  std::string missing;
  bool keyed = false;
  for (unsigned k = 0; k < numOfQuestion; ++k) {
    if (clip().child(itemName(k))) continue;
    missing += (missing.empty() ? "" : ", ") + itemName(k);
    keyed = keyed || isRight(itemName(k));
  }
  if (!missing.empty())
    report("missing items " + missing + (keyed ? "; rightAns names one of them, so the exercise can't be won" : ""));
  requireChild("checkBtn");
  requireChild("againBtn");
  init();
}

void PickAllExercise::init() {
  for (unsigned k = 0; k < numOfQuestion; ++k) {
    Clip* item = clip().child(itemName(k));
    if (!item) continue;  // reported at setup
    item->on(MouseEventType::Click, key("select"), [this](const MouseEvent& e) { select(e); });
    item->set_button_mode(true);
    item->set_mouse_enabled(true);
  }
}

void PickAllExercise::select(const MouseEvent& event) {
  Clip* item = event.current_target;
  if (item) {
    const std::string& name = item->name();
    if (item->current_frame() == kOff) {
      item->show_frame(kOn);
      if (std::find(yourAns.begin(), yourAns.end(), name) == yourAns.end()) yourAns.push_back(name);
    } else {
      item->show_frame(kOff);
      std::erase(yourAns, name);
    }
  }
  // Any toggle is an answering action, even one that leaves nothing on.
  activateCheck();
}

bool PickAllExercise::judge() {
  flag = true;
  // Backwards, so the names still to visit keep their places while wrong ones are taken out.
  for (std::size_t k = yourAns.size(); k-- > 0;) {
    if (isRight(yourAns[k])) continue;
    if (Clip* item = clip().child(yourAns[k])) item->show_frame(kOff);
    flag = false;
    yourAns.erase(yourAns.begin() + static_cast<std::ptrdiff_t>(k));
  }
  if (yourAns.size() != rightAns.size()) flag = false;
  return flag;
}

void PickAllExercise::lockItems() {
  for (unsigned k = 0; k < numOfQuestion; ++k)
    if (Clip* item = clip().child(itemName(k))) item->set_mouse_enabled(false);
}

void PickAllExercise::clearAnswers() {
  for (unsigned k = 0; k < numOfQuestion; ++k)
    if (Clip* item = clip().child(itemName(k))) item->show_frame(kOff);
  yourAns.clear();
}

}  // namespace course
