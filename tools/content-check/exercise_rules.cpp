// What the three exercise mechanics address in their clips, and the library clips that every
// movie holding exercises must carry for them.
#include <set>
#include <string>

#include "tools/content-check/movie_checker.hpp"

namespace content_check {
namespace {

std::string grid(int rows, int choices) { return std::to_string(rows) + " x " + std::to_string(choices); }

}  // namespace

void MovieChecker::check_exercise_buttons(const media::Symbol& symbol) {
  has_exercise_ = true;
  need(symbol, "checkBtn", 1, "the check button");
  need(symbol, "againBtn", 1, "the play-again button");
}

void MovieChecker::check_choice(const media::Symbol& symbol) {
  has_choice_ = true;
  check_exercise_buttons(symbol);
  // Rows and choices are read back from single digits of the children's names.
  std::optional<int> rows = need_count(symbol, "numOfQuestion", 1, 9);
  std::optional<int> choices = need_count(symbol, "numOfChoices", 1, 9);
  if (rows && choices) {
    const std::string why = "ChoiceExercise needs every choice of its " + grid(*rows, *choices) + " grid";
    for (int r = 1; r <= *rows; ++r)
      for (int c = 1; c <= *choices; ++c) need(symbol, "ch" + std::to_string(r) + std::to_string(c), 1, why);
  }

  const media::Value* key = setting(symbol, "rightAns");
  if (!key || !key->is_list()) {
    problem(&symbol, {}, "setting rightAns is missing (the digit of the right choice of each row)");
  } else {
    const std::vector<std::string> digits = key->as_strings();
    if (rows && static_cast<int>(digits.size()) != *rows)
      problem(&symbol, {},
              "setting rightAns has " + std::to_string(digits.size()) + " entries for " + std::to_string(*rows) +
                  " rows");
    for (std::size_t row = 0; row < digits.size(); ++row) {
      const std::string& d = digits[row];
      const bool names_choice = d.size() == 1 && d[0] >= '1' && choices && d[0] - '0' <= *choices;
      if (!names_choice && choices)
        problem(&symbol, {},
                "setting rightAns gives \"" + d + "\" for row " + std::to_string(row + 1) +
                    ", which names no choice (1 to " + std::to_string(*choices) + "): the row can never be right");
    }
  }

  if (std::optional<int> frame = need_count(symbol, "selectorFrame", 1, 9999)) {
    const media::Symbol* selector = view_.symbol("Selector");
    if (selector && *frame > selector->frame_count)
      problem(&symbol, {},
              "setting selectorFrame is " + std::to_string(*frame) + " but Selector has " +
                  std::to_string(selector->frame_count) + " frames");
  }
}

void MovieChecker::check_match(const media::Symbol& symbol) {
  check_exercise_buttons(symbol);
  std::optional<int> pairs = need_count(symbol, "pairs", 1, 99);
  bool lines = false;
  if (const media::Value* v = setting(symbol, "lines")) {
    if (v->is_bool()) lines = v->as_bool();
    else problem(&symbol, {}, "setting lines must be true or false");
  }
  for (const char* name : {"overlayX", "overlayY"}) {
    const media::Value* v = setting(symbol, name);
    if (v && !v->is_number()) problem(&symbol, {}, "setting " + std::string(name) + " must be a number");
  }
  if (lines) {
    has_match_with_lines_ = true;
    if (std::optional<int> position = need_count(symbol, "linePosition", 0, 100000)) {
      const int children = view_.children_on(symbol, 1);
      if (children < *position)
        problem(&symbol, {},
                "setting linePosition is " + std::to_string(*position) + " but the clip holds only " +
                    std::to_string(children) + " children on frame 1");
    }
  }
  for (int i = 0; i < pairs.value_or(0); ++i) {
    need(symbol, "drag" + std::to_string(i), 1, "drag item of pair " + std::to_string(i));
    need(symbol, "drop" + std::to_string(i), 1, "drop target of pair " + std::to_string(i));
  }
}

void MovieChecker::check_pick_all(const media::Symbol& symbol) {
  check_exercise_buttons(symbol);
  std::optional<int> items = need_count(symbol, "numOfQuestion", 1, 999);
  for (int k = 0; k < items.value_or(0); ++k)
    need_clip(symbol, "ch" + std::to_string(k), 1, 2, "an item: frame 1 off, frame 2 on");

  const media::Value* key = setting(symbol, "rightAns");
  if (!key || !key->is_list()) {
    problem(&symbol, {}, "setting rightAns is missing (the names of the right items)");
    return;
  }
  std::set<std::string> seen;
  for (const std::string& name : key->as_strings()) {
    if (!seen.insert(name).second) {
      problem(&symbol, name, "is named twice in setting rightAns: the exact right set can never be picked");
      continue;
    }
    bool is_item = false;
    if (items && name.size() > 2 && name.size() <= 8 && name.compare(0, 2, "ch") == 0 &&
        name.find_first_not_of("0123456789", 2) == std::string::npos && (name.size() == 3 || name[2] != '0')) {
      is_item = std::stoi(name.substr(2)) < *items && view_.child(symbol, name, 1) != nullptr;
    }
    if (items && !is_item)
      problem(&symbol, name,
              "is named in setting rightAns but is no item of this exercise (ch0 to ch" + std::to_string(*items - 1) +
                  "): the exercise can never be right");
  }
}

void MovieChecker::check_overlays() {
  const media::Symbol* good = view_.symbol("Good");
  const media::Symbol* wrong = view_.symbol("Wrong");
  if (!good) report_.add({view_.file(), "Good", {}, "library symbol is missing (the good overlay of the exercises)"});
  else need(*good, "exitTry", 1, "closes the good overlay");
  if (!wrong) {
    report_.add({view_.file(), "Wrong", {}, "library symbol is missing (the try-again overlay of the exercises)"});
  } else {
    // The overlay is shown from frame 2 on, one frame per try; its close button must be on each.
    for (int f = wrong->frame_count >= 2 ? 2 : 1; f <= wrong->frame_count; ++f)
      need(*wrong, "exitTry", f, "closes the try-again overlay");
    if (has_match_with_lines_ && wrong->frame_count < 2)
      problem(wrong, {},
              "has 1 frame: a match exercise with lines reveals its answers when the try count reaches the last "
              "frame, which never happens");
  }
  if (has_choice_ && !view_.symbol("Selector"))
    report_.add({view_.file(), "Selector", {}, "library symbol is missing (the mark of the choice exercises)"});
}

}  // namespace content_check
