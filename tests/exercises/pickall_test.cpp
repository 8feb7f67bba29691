/*
 * Drives the pick-all exercise by clicking in a loaded movie, then compares what the items show
 * with what the exercise has recorded and with the overlays, log and sound calls around it.
 * PickAll wraps the driver so that a test reads as some toggles followed by a check. A table
 * covers single checks, and separate tests cover repeated checks, silencing, faulty keys and an
 * item count out of range. Frames are read in index order while picks keep click order, so the two
 * lists can differ for the same state.
 */
#include <gtest/gtest.h>

#include "exercise_driver.hpp"
#include "exercises/pick_all_exercise.hpp"

using exercise_test::ExerciseDriver;

namespace {

// Six items ch0..ch5; the right ones are ch1, ch3 and ch4. The movie plays a sound as it shows.
struct PickAll : ExerciseDriver {
  explicit PickAll(const char* movie = "pickall") : ExerciseDriver(movie) {}
  course::PickAllExercise& ex() { return as<course::PickAllExercise>(); }
  // ASSERT_TRUE returns from toggle() alone, so a failed click marks the test as failed but the
  // test body carries on with its next step.
  void toggle(const std::string& item) { ASSERT_TRUE(click("exercise/" + item)) << item; }
  // Items showing their "on" frame, in index order.
  std::vector<std::string> on() {
    std::vector<std::string> out;
    for (int k = 0; k < 6; ++k)
      if (frame("exercise/ch" + std::to_string(k)) == 2) out.push_back("ch" + std::to_string(k));
    return out;
  }
  void check() { click_over("exercise/checkBtn"); }
};

using Names = std::vector<std::string>;

// The two lists after the check differ in order: on_after goes by index, picks_after by click.
// WrongAndRightMixed clicks ch0, ch3, ch5, ch2, ch1; the check drops ch0, ch5 and ch2, leaving
// {ch1, ch3} on and {ch3, ch1} picked.
struct CheckCase {
  const char* name;
  Names picks;
  bool right;
  Names on_after;
  Names picks_after;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes instead of its name.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }


class PickAllCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PickAllCheck, SwitchesWrongPicksOffAndIsRightOnlyForTheRightSet) {
  PickAll d;
  for (const auto& p : GetParam().picks) d.toggle(p);
  d.check();
  EXPECT_EQ(d.on(), GetParam().on_after);
  EXPECT_EQ(d.ex().picks(), GetParam().picks_after);
  EXPECT_EQ(d.ex().last_check_right(), GetParam().right);
  EXPECT_EQ(d.children_of("Good").size(), GetParam().right ? 1u : 0u);
  EXPECT_EQ(d.children_of("Wrong").size(), GetParam().right ? 0u : 1u);
  // The count starts at 1 and a wrong check raises it, while a right one leaves it alone.
  EXPECT_EQ(d.ex().tries(), GetParam().right ? 1 : 2);
}

// NothingOn clicks ch2 twice, so the check meets an empty set and must still answer wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickAllCheck,
    ::testing::Values(CheckCase{"NothingOn", {"ch2", "ch2"}, false, {}, {}},
                      CheckCase{"RightSubset", {"ch3", "ch1"}, false, {"ch1", "ch3"}, {"ch3", "ch1"}},
                      CheckCase{"WrongAndRightMixed", {"ch0", "ch3", "ch5", "ch2", "ch1"}, false, {"ch1", "ch3"},
                                {"ch3", "ch1"}},
                      CheckCase{"RightSetInOrder", {"ch1", "ch3", "ch4"}, true, {"ch1", "ch3", "ch4"},
                                {"ch1", "ch3", "ch4"}},
                      CheckCase{"RightSetInAnyOrder", {"ch4", "ch1", "ch3"}, true, {"ch1", "ch3", "ch4"},
                                {"ch4", "ch1", "ch3"}}),
    [](const ::testing::TestParamInfo<CheckCase>& p) { return std::string(p.param.name); });

TEST(PickAllExercise, ToggleTwiceLeavesTheItemOffAndTheCheckActive) {
  PickAll d;
  d.toggle("ch2");
  EXPECT_EQ(d.ex().picks(), Names{"ch2"});
  d.toggle("ch4");
  d.toggle("ch2");
  EXPECT_EQ(d.on(), Names{"ch4"});
  EXPECT_EQ(d.ex().picks(), Names{"ch4"});
  d.toggle("ch4");
  EXPECT_EQ(d.on(), Names{});
  EXPECT_TRUE(d.ex().picks().empty());
  EXPECT_TRUE(d.active("checkBtn"));
}

TEST(PickAllExercise, EverythingOnAndCheckedTwiceWins) {
  PickAll d;
  for (int k = 0; k < 6; ++k) d.toggle("ch" + std::to_string(k));
  d.check();
  EXPECT_EQ(d.on(), (Names{"ch1", "ch3", "ch4"}));
  EXPECT_NE(d.overlay("Wrong"), nullptr);
  d.close_overlay("Wrong");
  // The first check has switched ch0, ch2 and ch5 off, so checking again with no further clicks
  // meets exactly the right set.
  d.check();
  EXPECT_NE(d.overlay("Good"), nullptr);
  EXPECT_EQ(d.ex().tries(), 2);
}

TEST(PickAllExercise, CheckAndPlayAgainSilenceEverySound) {
  PickAll d;
  ASSERT_EQ(d.sound().now_playing(), Names{"sounds/task.mp3"});
  d.toggle("ch0");
  EXPECT_EQ(d.sound().stop_all_calls(), 0) << "a pick stops nothing";
  d.check();
  EXPECT_EQ(d.sound().stop_all_calls(), 1);
  EXPECT_TRUE(d.sound().now_playing().empty());

  for (const char* p : {"ch1", "ch3", "ch4"}) d.toggle(p);
  d.sound().play("sounds/task.mp3", 0, false);
  d.check();
  EXPECT_EQ(d.sound().stop_all_calls(), 2);
  // Started again because the check before has just stopped everything; otherwise the empty list
  // expected after againBtn would prove nothing.
  d.sound().play("sounds/task.mp3", 0, false);
  d.click_over("exercise/againBtn");
  EXPECT_EQ(d.sound().stop_all_calls(), 3);
  EXPECT_TRUE(d.sound().now_playing().empty());
  EXPECT_EQ(d.on(), Names{});
}

TEST(PickAllExercise, AKeyNamingNoItemIsLogged) {
  PickAll d("pickall_bad");
  EXPECT_TRUE(d.log_contains("pickall_bad.movie"));
  EXPECT_TRUE(d.log_contains("rightAns names ch9, which is not an item"));
  EXPECT_TRUE(d.log_contains("rightAns names ch1 twice"));
  EXPECT_FALSE(d.log_contains("rightAns names ch5"));
  // The duplicate asks for nothing more: ch1 and ch5 would win if ch9 existed.
  EXPECT_EQ(d.ex().right_set(), (Names{"ch1", "ch9", "ch5"}));
}

TEST(PickAllExercise, MissingItemsAreOneLineThatTheKeyIsNotBlamedFor) {
  // ch3 and ch4 are gone and the key names ch3: one problem, one line.
  PickAll d("pickall_missing");
  std::vector<std::string> about_the_clip;
  for (const auto& l : d.log())
    if (l.find("pickall_missing.movie: ") != std::string::npos) about_the_clip.push_back(l);
  // Fatal on purpose: the next check reads element 0, which an empty list does not have.
  ASSERT_EQ(about_the_clip.size(), 1u);
  EXPECT_NE(about_the_clip[0].find("missing items ch3, ch4; rightAns names one of them"), std::string::npos)
      << about_the_clip[0];
}

// A count past 999 is no page's: it is told and read as the declared default of none, so the
// exercise has no items; a press on one or on the check changes nothing and nothing breaks.
TEST(PickAllExercise, ACountPastItsRangeIsToldAndLeavesNoItems) {
  for (const char* count : {"1000", "1e12"}) {
    SCOPED_TRACE(count);
    exercise_test::SettingsFixture fixture("pickall", std::string(R"({"numOfQuestion": )") + count +
                                                          R"(, "rightAns": ["ch1", "ch3", "ch4"]})");
    // The driver is declared after the fixture and so is destroyed before it.
    ExerciseDriver d(fixture);
    // The log writes the number in its own format, so 1e12 from the settings comes back as 1e+12
    // while 1000 reads the same.
    const std::string shown = std::string(count) == "1e12" ? "1e+12" : count;
    EXPECT_TRUE(d.log_contains("setting numOfQuestion " + shown + " is out of range 1 to 999; using 0"));
    EXPECT_TRUE(d.log_contains("numOfQuestion 0 leaves the exercise without items"));
    d.click_over("exercise/ch1");
    EXPECT_EQ(d.frame("exercise/ch1"), 1);
    d.click_over("exercise/checkBtn");
    EXPECT_EQ(d.overlay("Good"), nullptr);
  }
}

}  // namespace

