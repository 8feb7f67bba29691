#include "exercises/ChoiceExercise.hpp"

#include <algorithm>

#include "media/clip.hpp"

namespace course {

using media::Clip;
using media::MouseEvent;
using media::MouseEventType;

namespace {
// A row or choice number is one decimal digit of a child's name, so 9 is the most of either.
constexpr unsigned kMostDigits = 9;

unsigned digitCount(int value) { return value < 0 ? 0u : static_cast<unsigned>(std::min(value, 9)); }
}  // namespace

ChoiceExercise::ChoiceExercise()
    : ExerciseCycle(CycleStyle{{-14.85, -15.9}, "finalResult", "removeTry", "PlayAgain", false}) {}

std::string ChoiceExercise::choiceName(unsigned row, unsigned choice) {
  return "ch" + std::to_string(row) + std::to_string(choice);
}

std::string ChoiceExercise::selectorName(unsigned row) { return "selector" + std::to_string(row); }

void ChoiceExercise::setup() {
  counter = 1;
  flag = false;
  int rows = setting("numOfQuestion").as_int();
  int choices = setting("numOfChoices").as_int();
  if (rows < 1 || rows > static_cast<int>(kMostDigits))
    report("numOfQuestion " + std::to_string(rows) + " is outside 1 to 9; using " + std::to_string(digitCount(rows)));
  if (choices < 1 || choices > static_cast<int>(kMostDigits))
    report("numOfChoices " + std::to_string(choices) + " is outside 1 to 9; using " +
           std::to_string(digitCount(choices)));
  numOfQuestion = digitCount(rows);
  numOfChoices = digitCount(choices);
  rightAns = setting("rightAns").as_strings();
  if (setting("selectorFrame").is_null()) report("no selectorFrame setting; selectors show frame 1");
  selectorFrame = setting("selectorFrame").as_int(1);
  requireChild("checkBtn");
  requireChild("againBtn");
  checkGridAndKey();
  init();
}

// Every choice of the grid must be there, and the key must give one choice per row; anything
// else makes a row unanswerable. A row whose children are missing is reported for them alone:
// its key can't be judged against choices that aren't there.
void ChoiceExercise::checkGridAndKey() {
  if (rightAns.size() != numOfQuestion)
    report("rightAns has " + std::to_string(rightAns.size()) + " entries for " + std::to_string(numOfQuestion) +
           " rows");
  for (unsigned row = 1; row <= numOfQuestion; ++row) {
    std::string missing;
    for (unsigned choice = 1; choice <= numOfChoices; ++choice) {
      if (!clip().child(choiceName(row, choice))) missing += (missing.empty() ? "" : ", ") + choiceName(row, choice);
    }
    if (!missing.empty()) {
      report("row " + std::to_string(row) + " is missing " + missing + "; the exercise can't be won");
      gridComplete_ = false;
      continue;
    }
    if (row > rightAns.size()) continue;
    const std::string& key = rightAns[row - 1];
    bool digit = key.size() == 1 && key[0] >= '1' && key[0] <= '9';
    unsigned choice = digit ? static_cast<unsigned>(key[0] - '0') : 0;
    if (!digit || choice > numOfChoices)
      report("rightAns of row " + std::to_string(row) + " (\"" + key + "\") names no choice of the row");
  }
}

void ChoiceExercise::init() {
  yourAns.assign(numOfQuestion, std::string());
  for (i = 1; i <= numOfQuestion; ++i) {
    for (j = 1; j <= numOfChoices; ++j) {
      std::string name = choiceName(i, j);
      Clip* choice = clip().child(name);
      if (!choice) continue;  // reported at setup, with the rest of its row
      choice->set_mouse_children(false);
      choice->set_button_mode(true);
      choice->set_mouse_enabled(true);
      choice->on(MouseEventType::Click, key("selectAnswer"), [this](const MouseEvent& e) { selectAnswer(e); });
    }
    creatSelectors(i);
  }
}

void ChoiceExercise::creatSelectors(unsigned r) {
  // A row has one selector, however often init runs.
  std::string name = selectorName(r);
  if (Clip* old = clip().child(name)) clip().remove_child(old);
  auto selector = create_library_clip("Selector");
  if (!selector) {
    reportOnce("the movie has no library clip Selector; picks show no mark");
    return;
  }
  selector->show_frame(selectorFrame);
  selector->set_position(0, 0);
  selector->set_visible(false);
  selector->set_name(name);
  clip().add_child(selector);
}

void ChoiceExercise::selectAnswer(const MouseEvent& event) {
  activateCheck();
  Clip* picked = event.current_target;
  if (!picked) return;
  // Row and choice are the third and fourth characters of the name ("ch93": row 9, choice 3).
  const std::string& name = picked->name();
  if (name.size() < 4 || name[2] < '1' || name[2] > '9' || name[3] < '0' || name[3] > '9') return;
  unsigned row = static_cast<unsigned>(name[2] - '0');
  if (Clip* selector = clip().child(selectorName(row))) {
    selector->set_position(picked->x(), picked->y());
    selector->set_width(picked->width());
    selector->set_height(picked->height());
    selector->set_visible(true);
  }
  if (row <= yourAns.size()) yourAns[row - 1] = std::string(1, name[3]);
}

bool ChoiceExercise::judge() {
  flag = gridComplete_;
  for (unsigned row = 1; row <= numOfQuestion; ++row) {
    const std::string& pick = yourAns[row - 1];
    bool right = !pick.empty() && row <= rightAns.size() && pick == rightAns[row - 1];
    if (right) continue;
    flag = false;
    if (Clip* selector = clip().child(selectorName(row))) {
      selector->set_position(0, 0);
      selector->set_visible(false);
    }
  }
  return flag;
}

void ChoiceExercise::lockItems() {
  for (unsigned row = 1; row <= numOfQuestion; ++row)
    for (unsigned choice = 1; choice <= numOfChoices; ++choice)
      if (Clip* c = clip().child(choiceName(row, choice))) c->set_mouse_enabled(false);
}

void ChoiceExercise::clearAnswers() {
  yourAns.assign(numOfQuestion, std::string());
  removeAround();
}

void ChoiceExercise::removeAround() {
  for (unsigned row = 1; row <= numOfQuestion; ++row) {
    std::string name = selectorName(row);
    // A snapshot, as taking a child off changes the list being walked.
    std::vector<Clip::Ptr> children = clip().children();
    for (const auto& c : children)
      if (c->name() == name) clip().remove_child(c.get());
  }
}

}  // namespace course
