// What the exercises' declarations can't say: answer keys that agree with the children, a
// selector frame that Selector has, room for the line layers, and a try-again overlay whose
// last frame can reveal a match exercise's answers.
#include <set>
#include <string>

#include "tools/content-check/movie_checker.hpp"

namespace content_check {

// Compares the answer key with the row and choice counts. A count that can't be had comes back
// empty, and the comparisons that need it are then skipped instead of being reported a second time
// from here.
void MovieChecker::check_choice(const media::Symbol& symbol, const media::BehaviourContract& contract) {
  const std::optional<int> rows = member_count(symbol, contract, {.setting = "numOfQuestion"});
  const std::optional<int> choices = member_count(symbol, contract, {.setting = "numOfChoices"});
  const media::Value* key = setting(symbol, "rightAns");
  if (key && key->is_list()) {
    const std::vector<std::string> digits = key->as_strings();
    if (rows && static_cast<int>(digits.size()) != *rows)
      problem(&symbol, {},
              "setting rightAns has " + std::to_string(digits.size()) + " entries for " + std::to_string(*rows) +
                  " rows");
    for (std::size_t row = 0; row < digits.size(); ++row) {
      const std::string& d = digits[row];
      // An entry must be a single character from "1" up to the number of choices. With 4 choices,
      // "4" gives '4' - '0' = 4 and passes, while "0", "5" and "12" fail.
      const bool names_choice = d.size() == 1 && d[0] >= '1' && choices && d[0] - '0' <= *choices;
      // Without a choice count names_choice is false for every entry, so choices is tested again
      // to keep a good key from being reported.
      if (!names_choice && choices)
        problem(&symbol, {},
                "setting rightAns gives \"" + d + "\" for row " + std::to_string(row + 1) +
                    ", which names no choice (1 to " + std::to_string(*choices) + "): the row can never be right");
    }
  }
  const media::Value* frame = setting(symbol, "selectorFrame");
  const media::Symbol* selector = view_.symbol("Selector");
  // The last frame itself is allowed: with 4 frames in Selector, 4 passes and 5 is reported. A
  // movie without Selector is passed over here.
  if (frame && frame->is_number() && selector && frame->as_int() > selector->frame_count)
    problem(&symbol, {},
            "setting selectorFrame is " + std::to_string(frame->as_int()) + " but Selector has " +
                std::to_string(selector->frame_count) + " frames");
}

void MovieChecker::check_match(const media::Symbol& symbol, const media::BehaviourContract& contract) {
  // The rules below concern the line layers only, so an exercise without lines has nothing to
  // check.
  if (!flag_on(symbol, contract, "lines")) return;
  const media::Value* position = setting(symbol, "linePosition");
  if (!position) {
    const media::SettingNeed* declared = contract.setting("linePosition");
    problem(&symbol, {},
            "setting linePosition is missing (a match exercise with lines needs a whole number" +
                (declared ? range_text(*declared) : std::string()) + ")");
    return;
  }
  if (std::optional<int> at = member_count(symbol, contract, {.setting = "linePosition"})) {
    // Holding exactly as many children as linePosition is enough: position 6 passes with 6
    // children on frame 1 and is reported with 5.
    const int children = view_.children_on(symbol, 1);
    if (children < *at)
      problem(&symbol, {},
              "setting linePosition is " + std::to_string(*at) + " but the clip holds only " +
                  std::to_string(children) + " children on frame 1");
  }
  const media::Symbol* wrong = view_.symbol("Wrong");
  // Wrong is shared by the match exercises of a movie, so the member flag lets only the first of
  // them report it.
  if (wrong && wrong->frame_count < 2 && !wrong_reveal_reported_) {
    wrong_reveal_reported_ = true;
    problem(wrong, {},
            "has 1 frame: a match exercise with lines reveals its answers when the try count reaches the last "
            "frame, which never happens");
  }
}

void MovieChecker::check_pick_all(const media::Symbol& symbol, const media::BehaviourContract& contract) {
  const std::optional<int> items = member_count(symbol, contract, {.setting = "numOfQuestion"});
  const media::Value* key = setting(symbol, "rightAns");
  if (!key || !key->is_list()) return;
  std::set<std::string> seen;
  for (const std::string& name : key->as_strings()) {
    // insert says whether the name is new. A repeat is reported as such and skips the item test,
    // which its first occurrence already went through.
    if (!seen.insert(name).second) {
      problem(&symbol, name, "is named twice in setting rightAns: the exact right set can never be picked");
      continue;
    }
    bool is_item = false;
    // These tests come before stoi so that it can't throw: at most 8 characters leave at most 6
    // digits after "ch". "ch0" and "ch12" pass, while "ch", "ch03" and "chX" fail.
    if (items && name.size() > 2 && name.size() <= 8 && name.compare(0, 2, "ch") == 0 &&
        name.find_first_not_of("0123456789", 2) == std::string::npos && (name.size() == 3 || name[2] != '0')) {
      // Items count from 0, so with 4 items ch3 is the last one, and the child must also be there
      // on frame 1.
      is_item = std::stoi(name.substr(2)) < *items && view_.child(symbol, name, 1) != nullptr;
    }
    // Without an item count is_item stays false for every name, so nothing may be concluded from
    // it.
    if (items && !is_item)
      problem(&symbol, name,
              "is named in setting rightAns but is no item of this exercise (ch0 to ch" + std::to_string(*items - 1) +
                  "): the exercise can never be right");
  }
}

}  // namespace content_check
