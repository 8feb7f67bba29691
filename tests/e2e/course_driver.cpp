/*
 * Answers exercises through clicks and drags on named clips, taking the right answers from the
 * settings on each exercise's own symbol. A table keyed by class name gives a wrong and a right
 * way for a kind; answer_and_check runs one of them and then clicks the check. The public calls
 * for a wrong try and a win build on that, find the resulting overlay by its symbol and close it.
 * Apart from start, which asserts, failure comes back as false, so the calling test can name the
 * exercise.
 */
#include "tests/e2e/course_driver.hpp"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "exercises/register_classes.hpp"
#include "media/symbol.hpp"
#include "poster/register_classes.hpp"
#include "shell/register_classes.hpp"

namespace course::e2e {

using media::Clip;

namespace {

void register_all(media::ClassRegistry& r) {
  course::register_shell_classes(r);
  course::register_exercise_classes(r);
  course::register_poster_classes(r);
}

// A setting the symbol lacks gives a default Value, so callers convert the result without testing
// for the key. The exercise must have a symbol, as it is not checked here.
media::Value setting_of(const Clip& exercise, const char* name) {
  auto it = exercise.symbol()->settings.find(name);
  return it == exercise.symbol()->settings.end() ? media::Value() : it->second;
}

}  // namespace

CourseDriver::CourseDriver(std::filesystem::path package) : Driver(std::move(package), register_all) {}

void CourseDriver::start() {
  ASSERT_NE(open(COURSE_LAUNCHER), nullptr);
  settle();
  advance(7);
  ASSERT_TRUE(click("skip_btn"));
  settle();
  ASSERT_NE(find("mainMenu_mc"), nullptr);
}

// Built once, on the first call. The pointers name private members, which is allowed because this
// is itself a member.
const std::map<std::string, CourseDriver::Answers>& CourseDriver::answers() {
  static const std::map<std::string, Answers> table = {
      {"ChoiceExercise", {&CourseDriver::wrong_choice, &CourseDriver::right_choices}},
      {"MatchExercise", {&CourseDriver::wrong_match, &CourseDriver::right_matches}},
      {"PickAllExercise", {&CourseDriver::wrong_pick, &CourseDriver::right_picks}},
  };
  return table;
}

// Searches direct children only, and by library symbol, not by instance name.
Clip* CourseDriver::overlay(const Clip& exercise, std::string_view symbol) {
  for (const auto& c : exercise.children())
    if (c->symbol() && c->symbol()->name == symbol) return c.get();
  return nullptr;
}

// Choices are named "ch", row, choice, both counted from 1, and only row 1 is answered: a key
// starting with "2" presses ch11, one starting with "1" presses ch12. An empty key returns false.
bool CourseDriver::wrong_choice(Clip& ex) {
  auto key = setting_of(ex, "rightAns").as_strings();
  Clip* wrong = key.empty() ? nullptr : ex.child(std::string("ch1") + (key[0] == "1" ? "2" : "1"));
  return wrong && click(*wrong);
}

// A press and a release in place is an answer that leaves every item at home.
bool CourseDriver::wrong_match(Clip& ex) {
  Clip* drag = ex.child("drag0");
  auto p = drag ? point_on(*drag) : std::nullopt;
  if (!p) return false;
  click_at(*p);
  return true;
}

// Tries ch0, ch1 and so on, and takes the first that rightAns does not list: with ch0 and ch2
// right, it presses ch1. The first missing number ends the search, so an exercise with no wrong
// item returns false.
bool CourseDriver::wrong_pick(Clip& ex) {
  auto right = setting_of(ex, "rightAns").as_strings();
  Clip* wrong = nullptr;
  for (int k = 0; !wrong; ++k) {
    std::string name = "ch" + std::to_string(k);
    if (!ex.child(name)) break;
    if (std::find(right.begin(), right.end(), name) == right.end()) wrong = ex.child(name);
  }
  return wrong && click(*wrong);
}

// The key has one entry a row, so a first entry of "2" presses ch12.
bool CourseDriver::right_choices(Clip& ex) {
  auto key = setting_of(ex, "rightAns").as_strings();
  for (std::size_t r = 0; r < key.size(); ++r) {
    Clip* ch = ex.child("ch" + std::to_string(r + 1) + key[r]);
    if (!ch || !click(*ch)) return false;
  }
  return true;
}

// Item and target of a pair share a number: drag0 goes onto drop0.
bool CourseDriver::right_matches(Clip& ex) {
  for (int i = 0; i < setting_of(ex, "pairs").as_int(); ++i) {
    Clip* drag = ex.child("drag" + std::to_string(i));
    Clip* drop = ex.child("drop" + std::to_string(i));
    if (!drag || !drop || !drag_onto(*drag, *drop)) return false;
  }
  return true;
}

bool CourseDriver::right_picks(Clip& ex) {
  for (const auto& name : setting_of(ex, "rightAns").as_strings()) {
    Clip* item = ex.child(name);
    if (!item || !click(*item)) return false;
  }
  return true;
}

bool CourseDriver::answer_and_check(Clip& ex, bool right) {
  auto way = answers().find(ex.symbol()->class_name);
  if (way == answers().end()) return false;
  if (!(this->*(right ? way->second.right : way->second.wrong))(ex)) return false;
  Clip* check = ex.child("checkBtn");
  return check && click(*check);
}

bool CourseDriver::try_wrong(Clip& ex) {
  if (!answer_and_check(ex, false)) return false;
  Clip* overlay_shown = overlay(ex, "Wrong");
  if (!overlay_shown || overlay_shown->current_frame() != 2) return false;
  // The last child is the topmost, so nothing may be stacked above the overlay.
  if (ex.children().back().get() != overlay_shown) return false;
  Clip* close = overlay_shown->child("exitTry");
  if (!close || !click(*close)) return false;
  // Looked up afresh, since the click may have removed the clip the old pointer names.
  return overlay(ex, "Wrong") == nullptr;
}

bool CourseDriver::win(Clip& ex) {
  if (!answer_and_check(ex, true)) return false;
  Clip* good = overlay(ex, "Good");
  if (!good) return false;
  Clip* close = good->child("exitTry");
  if (!close || !click(*close)) return false;
  return overlay(ex, "Good") == nullptr;
}

std::vector<Clip*> CourseDriver::exercises_in(Clip& area) {
  const std::vector<std::string>& kinds = course::exercise_kinds();
  std::vector<Clip*> out;
  // A std::function because the lambda calls itself. A parent is listed before its children, and
  // the area itself counts if it is an exercise.
  std::function<void(Clip&)> walk = [&](Clip& c) {
    if (c.symbol() && std::find(kinds.begin(), kinds.end(), c.symbol()->class_name) != kinds.end()) out.push_back(&c);
    for (const auto& k : c.children()) walk(*k);
  };
  walk(area);
  return out;
}

std::vector<Clip*> CourseDriver::exercises() const {
  Clip* area = find("mainTab_mc/loader");
  return area ? exercises_in(*area) : std::vector<Clip*>{};
}

}  // namespace course::e2e
