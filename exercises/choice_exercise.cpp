#include "exercises/choice_exercise.hpp"

#include <algorithm>

#include "media/clip.hpp"

namespace course {

using media::Clip;
using media::MouseEvent;
using media::MouseEventType;

namespace {
// A row or choice number is one decimal digit of a child's name, so 9 is the most of either.
constexpr int kMostDigits = 9;
constexpr std::string_view kChoicePrefix = "ch";
}  // namespace

const media::BehaviourContract& ChoiceExercise::contract() {
  static const media::BehaviourContract c = [] {
    media::BehaviourContract choice = cycle_contract("ChoiceExercise", "a choice exercise clip");
    choice.children.push_back({.name = std::string(kChoicePrefix),
                               .numbered = true,
                               .first = 1,
                               .count = {.setting = "numOfQuestion"},
                               .grid = true,
                               .columns = {.setting = "numOfChoices"},
                               .role = "a choice of the grid"});
    choice.settings = {
        // A count past 9 still plays the grid's first 9 rows or choices, with a line.
        {.name = "numOfQuestion", .required = true, .low = 1, .high = kMostDigits, .clamp = true, .role = "rows"},
        {.name = "numOfChoices", .required = true, .low = 1, .high = kMostDigits, .clamp = true,
         .role = "choices of a row"},
        {.name = "rightAns", .type = media::SettingType::TextList, .required = true,
         .role = "list of one-character texts, one per row"},
        {.name = "selectorFrame", .required = true, .low = 1, .high = 9999, .fallback = "1",
         .role = "frame of `Selector`"},
    };
    choice.library.push_back({.symbol = "Selector", .role = "the mark of the choice exercises"});
    return choice;
  }();
  return c;
}

ChoiceExercise::ChoiceExercise()
    : ExerciseCycle(CycleStyle{{-14.85, -15.9}, false}) {}

std::string ChoiceExercise::choice_name(unsigned row, unsigned choice) {
  return std::string(kChoicePrefix) + std::to_string(row) + std::to_string(choice);
}

std::string ChoiceExercise::selector_name(unsigned row) { return "selector" + std::to_string(row); }

void ChoiceExercise::setup() {
  // Counts outside 1 to 9 are told and read as the nearer end, as the binding reads them.
  rows_ = static_cast<unsigned>(whole_number_setting("numOfQuestion"));
  choices_ = static_cast<unsigned>(whole_number_setting("numOfChoices"));
  key_ = text_list_setting("rightAns");
  selector_frame_ = whole_number_setting("selectorFrame");
  report_missing_buttons();
  check_grid_and_key(bind_children_quietly(1));
  init();
}

// Every choice of the grid must be there, and the key must give one choice per row; anything
// else makes a row unanswerable. The grid's misses come from the declaration, told one line a
// row. A row whose children are missing is reported for them alone: its key can't be judged
// against choices that aren't there.
void ChoiceExercise::check_grid_and_key(const std::vector<std::string>& missing_children) {
  if (key_.size() != rows_)
    report("rightAns has " + std::to_string(key_.size()) + " entries for " + std::to_string(rows_) + " rows");
  std::vector<std::string> missing(rows_ + 1);
  for (const std::string& name : missing_children) {
    // Grid names are "ch" + row digit + choice digit; the buttons are told at use.
    if (name.size() != 4 || name.compare(0, kChoicePrefix.size(), kChoicePrefix) != 0) continue;
    const unsigned row = static_cast<unsigned>(name[2] - '0');
    const unsigned choice = static_cast<unsigned>(name[3] - '0');
    if (row < 1 || row > rows_ || choice < 1 || choice > choices_) continue;
    missing[row] += (missing[row].empty() ? "" : ", ") + name;
  }
  for (unsigned row = 1; row <= rows_; ++row) {
    if (!missing[row].empty()) {
      report("row " + std::to_string(row) + " is missing " + missing[row] + "; the exercise can't be won");
      grid_complete_ = false;
      continue;
    }
    if (row > key_.size()) continue;
    const std::string& answer = key_[row - 1];
    bool digit = answer.size() == 1 && answer[0] >= '1' && answer[0] <= '9';
    unsigned choice = digit ? static_cast<unsigned>(answer[0] - '0') : 0;
    if (!digit || choice > choices_)
      report("rightAns of row " + std::to_string(row) + " (\"" + answer + "\") names no choice of the row");
  }
}

void ChoiceExercise::init() {
  picks_.assign(rows_, std::string());
  for (unsigned row = 1; row <= rows_; ++row) {
    for (unsigned choice = 1; choice <= choices_; ++choice) {
      Clip* item = bound(choice_name(row, choice));
      if (!item) continue;  // reported at setup, with the rest of its row
      item->set_mouse_children(false);
      item->set_button_mode(true);
      item->set_mouse_enabled(true);
      item->on(MouseEventType::Click, key("selectAnswer"), [this](const MouseEvent& e) { pick(e); });
    }
    create_selector(row);
  }
}

void ChoiceExercise::create_selector(unsigned row) {
  // A row has one selector, however often init runs.
  std::string name = selector_name(row);
  if (Clip* old = clip().child(name)) clip().remove_child(old);
  auto selector = create_library_clip("Selector");
  if (!selector) {
    report("the movie has no library clip Selector; picks show no mark");
    return;
  }
  selector->show_frame(selector_frame_);
  selector->set_position(0, 0);
  selector->set_visible(false);
  selector->set_name(name);
  clip().add_child(selector);
}

void ChoiceExercise::pick(const MouseEvent& event) {
  activate_check();
  Clip* picked = event.current_target;
  if (!picked) return;
  // Row and choice are the third and fourth characters of the name ("ch93": row 9, choice 3).
  const std::string& name = picked->name();
  if (name.size() < 4 || name[2] < '1' || name[2] > '9' || name[3] < '0' || name[3] > '9') return;
  unsigned row = static_cast<unsigned>(name[2] - '0');
  if (Clip* selector = clip().child(selector_name(row))) {
    selector->set_position(picked->x(), picked->y());
    selector->set_width(picked->width());
    selector->set_height(picked->height());
    selector->set_visible(true);
  }
  if (row <= picks_.size()) picks_[row - 1] = std::string(1, name[3]);
}

bool ChoiceExercise::judge() {
  bool right = grid_complete_;
  for (unsigned row = 1; row <= rows_; ++row) {
    const std::string& picked = picks_[row - 1];
    if (!picked.empty() && row <= key_.size() && picked == key_[row - 1]) continue;
    right = false;
    if (Clip* selector = clip().child(selector_name(row))) {
      selector->set_position(0, 0);
      selector->set_visible(false);
    }
  }
  return right;
}

void ChoiceExercise::lock_items() {
  for (unsigned row = 1; row <= rows_; ++row)
    for (unsigned choice = 1; choice <= choices_; ++choice)
      if (Clip* c = bound(choice_name(row, choice))) c->set_mouse_enabled(false);
}

void ChoiceExercise::clear_answers() {
  picks_.assign(rows_, std::string());
  remove_selectors();
}

void ChoiceExercise::remove_selectors() {
  for (unsigned row = 1; row <= rows_; ++row) {
    std::string name = selector_name(row);
    // A snapshot, as taking a child off changes the list being walked.
    std::vector<Clip::Ptr> children = clip().children();
    for (const auto& c : children)
      if (c->name() == name) clip().remove_child(c.get());
  }
}

}  // namespace course
