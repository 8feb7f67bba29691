// The check and play-again buttons look as they work: an inactive one is dimmed to -0.3, as
// every control that leads nowhere is, and an active one shows at full brightness, at each
// step of the cycle and for every mechanic.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "exercise_driver.hpp"

using exercise_test::ExerciseDriver;

namespace {

// One kind of exercise as the shared test plays it: the movie to open and two ways to answer.
// Neither way presses the check, so the test can look at the buttons between the answer and the
// check.
struct Mechanic {
  const char* name;
  const char* movie;
  std::function<void(ExerciseDriver&)> answer_wrongly;
  std::function<void(ExerciseDriver&)> answer_rightly;
};
// GoogleTest finds this by argument lookup and prints the name in its messages, where it would
// otherwise dump the struct's bytes.
void PrintTo(const Mechanic& m, std::ostream* os) { *os << m.name; }

// A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
void click_all(ExerciseDriver& d, std::initializer_list<const char*> paths) {
  for (const char* p : paths) ASSERT_TRUE(d.click(std::string("exercise/") + p)) << p;
}

// Each pair is item, then target: {0, 1} drops drag0 on drop1, a wrong match, and {0, 0} a right
// one.
void drag_pairs(ExerciseDriver& d, std::initializer_list<std::pair<int, int>> pairs) {
  for (auto [item, target] : pairs)
    ASSERT_TRUE(d.drag_onto("exercise/drag" + std::to_string(item), "exercise/drop" + std::to_string(target)));
}

// The right answers follow the wrong ones in the same exercise. PickAll's never press ch0 again,
// so its right check passes only if that wrong pick no longer counts by then. The matches and
// PickAll are also answered out of number order.
const Mechanic kMechanics[] = {
    {"Choice", "choice_4x3", [](ExerciseDriver& d) { click_all(d, {"ch11", "ch21"}); },
     [](ExerciseDriver& d) { click_all(d, {"ch12", "ch21", "ch33", "ch42"}); }},
    {"MatchWithoutLines", "match_plain", [](ExerciseDriver& d) { drag_pairs(d, {{0, 1}}); },
     [](ExerciseDriver& d) { drag_pairs(d, {{2, 2}, {0, 0}, {1, 1}}); }},
    {"MatchWithLines", "match_lines", [](ExerciseDriver& d) { drag_pairs(d, {{0, 1}}); },
     [](ExerciseDriver& d) { drag_pairs(d, {{1, 1}, {0, 0}, {2, 2}}); }},
    {"PickAll", "pickall", [](ExerciseDriver& d) { click_all(d, {"ch0"}); },
     [](ExerciseDriver& d) { click_all(d, {"ch4", "ch1", "ch3"}); }},
};

constexpr double kDimmed = -0.3;

class ButtonLook : public ::testing::TestWithParam<Mechanic> {
 protected:
  // GoogleTest sets the parameter before it builds the fixture, so it can be read here. Each
  // mechanic gets a driver of its own.
  ButtonLook() : d(GetParam().movie) {}

  // Whether each button works, and whether it looks it.
  void expect_buttons(bool check_active, bool again_active, const char* step) {
    // Working and looking active are checked apart, so a button that is dimmed but still works
    // fails, as does the reverse.
    for (auto [button, active] : {std::pair{"checkBtn", check_active}, std::pair{"againBtn", again_active}}) {
      media::Clip* b = d.exercise().child(button);
      ASSERT_NE(b, nullptr) << button;
      EXPECT_EQ(d.active(button), active) << button << " " << step;
      EXPECT_DOUBLE_EQ(b->brightness(), active ? 0.0 : kDimmed) << button << " " << step;
    }
  }

  ExerciseDriver d;
};

TEST_P(ButtonLook, AnInactiveButtonIsDimmedAndAnActiveOneIsNot) {
  expect_buttons(false, false, "at the start");
  GetParam().answer_wrongly(d);
  expect_buttons(true, false, "after an answer");
  d.click_over("exercise/checkBtn");
  ASSERT_NE(d.overlay("Wrong"), nullptr);
  d.close_overlay("Wrong");
  expect_buttons(true, false, "after a wrong check");
  GetParam().answer_rightly(d);
  d.click_over("exercise/checkBtn");
  ASSERT_NE(d.overlay("Good"), nullptr);
  // Checked with the good overlay still up and again once it is closed, so closing it must not
  // change the buttons.
  expect_buttons(false, true, "after a right check");
  d.close_overlay("Good");
  expect_buttons(false, true, "with the good overlay closed");
  d.click_over("exercise/againBtn");
  expect_buttons(false, false, "after play again");
  // A second round shows that play again brings back a cycle that can be answered, not just the
  // look of the start.
  GetParam().answer_wrongly(d);
  expect_buttons(true, false, "after the next answer");
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Mechanics, ButtonLook, ::testing::ValuesIn(kMechanics),
                         [](const ::testing::TestParamInfo<Mechanic>& p) { return std::string(p.param.name); });

// The match with lines ends at its last try: the answers show, and only play again works.
TEST(ButtonLookAtTheLastTry, PlayAgainLightsUpAndTheCheckDims) {
  ExerciseDriver d("match_lines");
  drag_pairs(d, {{0, 1}});
  // The wrong match is made once and checked until the check goes inactive. The guard ends the
  // loop after 20 checks if the tries never run out, and the assertion on play again then fails.
  for (int guard = 0; guard < 20 && d.active("checkBtn"); ++guard) {
    d.click_over("exercise/checkBtn");
    // The check that uses up the last try turns the button off, and no try-again overlay is closed
    // after it.
    if (d.active("checkBtn")) d.close_overlay("Wrong");
  }
  ASSERT_TRUE(d.active("againBtn")) << "the tries ran out";
  EXPECT_DOUBLE_EQ(d.exercise().child("checkBtn")->brightness(), kDimmed);
  EXPECT_DOUBLE_EQ(d.exercise().child("againBtn")->brightness(), 0.0);
}

}  // namespace
