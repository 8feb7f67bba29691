/*
 * Plays choice exercises by simulated mouse clicks and reads back the recorded picks, the
 * selectors on show, the overlays and the log. Each test opens a fixture movie, or one with its
 * settings replaced, picks choices by clip names made of a row digit and a choice digit, and then
 * clicks the check or play-again button. State lives in the opened movie, so the order of clicks
 * inside a test matters, while each test starts from a new driver. The parameterised suite runs
 * one wrong check on several sets of picks.
 */
#include <gtest/gtest.h>

#include <set>

#include "exercise_driver.hpp"
#include "exercises/choice_exercise.hpp"

using exercise_test::ExerciseDriver;

namespace {

struct Choice : ExerciseDriver {
  explicit Choice(const char* movie) : ExerciseDriver(movie) {}
  course::ChoiceExercise& ex() { return as<course::ChoiceExercise>(); }
  // Null when the exercise has no child of that name, which marked_rows relies on to skip rows a
  // smaller grid lacks.
  media::Clip* selector(int row) { return exercise().child("selector" + std::to_string(row)); }
  // Goes through click(), so it fails when the choice doesn't take the mouse; clicks that are
  // expected to do nothing use click_over instead. A failed ASSERT leaves only this helper, and
  // the calling test runs on.
  void pick(const std::string& child) { ASSERT_TRUE(click("exercise/" + child)) << child; }
  // Rows whose selector shows, in row order.
  std::vector<int> marked_rows() {
    std::vector<int> rows;
    for (int r = 1; r <= 9; ++r)
      if (media::Clip* s = selector(r); s && s->visible()) rows.push_back(r);
    return rows;
  }
  // child() hands back a single clip and would hide a duplicate, so the tests that care about
  // leftover selectors count every child with the name.
  int count_named(const std::string& name) {
    int n = 0;
    for (const auto& c : exercise().children()) n += c->name() == name;
    return n;
  }
};

// In the 4 x 3 fixture the key is 2, 1, 3, 2 and selectors show frame 8.
TEST(ChoiceExercise, APickMovesItsRowsOneSelectorOverTheChoice) {
  Choice d("choice_4x3");
  ASSERT_EQ(d.marked_rows(), std::vector<int>{});
  for (int r = 1; r <= 4; ++r) {
    ASSERT_NE(d.selector(r), nullptr);
    EXPECT_EQ(d.selector(r)->current_frame(), 8);
    EXPECT_FALSE(d.selector(r)->visible());
  }
  d.pick("ch12");
  // A second pick in the same row replaces the first: the one selector moves from ch12 to ch13 and
  // the record reads "3", not "2".
  d.pick("ch13");
  EXPECT_EQ(d.count_named("selector1"), 1);
  EXPECT_EQ(d.marked_rows(), std::vector<int>{1});
  media::Clip* choice = d.exercise().child("ch13");
  EXPECT_DOUBLE_EQ(d.selector(1)->x(), choice->x());
  EXPECT_DOUBLE_EQ(d.selector(1)->y(), choice->y());
  EXPECT_NEAR(d.selector(1)->width(), choice->width(), 1e-9);
  EXPECT_NEAR(d.selector(1)->height(), choice->height(), 1e-9);
  EXPECT_EQ(d.ex().picks(), (std::vector<std::string>{"3", "", "", ""}));
  EXPECT_TRUE(d.active("checkBtn")) << "one pick makes the check work, other rows unpicked";
  // The selectors lie above the choices, and the check button's first use comes from a pick.
  EXPECT_GT(d.exercise().index_of(d.selector(1)), d.exercise().index_of(choice));
}

// One set of picks with the outcome of checking it: the rows whose selectors still show, and the
// picks still on record, where an unpicked row is an empty string.
struct WrongRowsCase {
  const char* name;
  std::vector<std::string> picks;
  std::vector<int> marked_after_check;
  std::vector<std::string> recorded;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes.
void PrintTo(const WrongRowsCase& c, std::ostream* os) { *os << c.name; }


class ChoiceWrongRows : public ::testing::TestWithParam<WrongRowsCase> {};

TEST_P(ChoiceWrongRows, HideExactlyTheWrongRowsSelectorsAndKeepTheirPicks) {
  Choice d("choice_4x3");
  for (const auto& p : GetParam().picks) d.pick(p);
  d.click_over("exercise/checkBtn");
  EXPECT_EQ(d.marked_rows(), GetParam().marked_after_check);
  EXPECT_EQ(d.ex().picks(), GetParam().recorded);
  // A row judged wrong has its selector put back at 0,0 as well as hidden. Rows still marked are
  // right ones whose selector stays over its choice, so they are skipped.
  for (int r = 1; r <= 4; ++r) {
    if (d.selector(r)->visible()) continue;
    EXPECT_DOUBLE_EQ(d.selector(r)->x(), 0);
    EXPECT_DOUBLE_EQ(d.selector(r)->y(), 0);
  }
  ASSERT_NE(d.overlay("Wrong"), nullptr);
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 2);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c)
      EXPECT_TRUE(d.exercise().child("ch" + std::to_string(r) + std::to_string(c))->mouse_enabled());

  // Checking again at once finds the same rows wrong.
  d.click_over("exercise/checkBtn");
  // The picks outlive the first check, so judging them again gives the same rows. The overlay was
  // not closed in between, and its frame goes from 2 to 3 with the second try.
  EXPECT_EQ(d.marked_rows(), GetParam().marked_after_check);
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 3);
}

// Against the key 2, 1, 3, 2 the picks 2, 2, 3, 1 differ in rows 2 and 4, so rows 1 and 3 stay
// marked. In OnlyRow1Picked the three empty rows count as wrong, and nothing was showing there to
// hide.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceWrongRows,
    ::testing::Values(WrongRowsCase{"Rows2And4", {"ch12", "ch22", "ch33", "ch41"}, {1, 3}, {"2", "2", "3", "1"}},
                      WrongRowsCase{"OnlyRow1Picked", {"ch12"}, {1}, {"2", "", "", ""}},
                      WrongRowsCase{"EveryRowWrong", {"ch11", "ch23", "ch31", "ch43"}, {}, {"1", "3", "1", "3"}}),
    [](const ::testing::TestParamInfo<WrongRowsCase>& p) { return std::string(p.param.name); });

TEST(ChoiceExercise, AWrongRowPickedAgainIsJudgedAgain) {
  Choice d("choice_4x3");
  for (const char* p : {"ch12", "ch22", "ch33", "ch42"}) d.pick(p);
  d.click_over("exercise/checkBtn");
  EXPECT_EQ(d.marked_rows(), (std::vector<int>{1, 3, 4}));
  d.close_overlay("Wrong");
  // Only row 2 was wrong, with "2" against the key's "1". The other rows keep their picks through
  // the check, so this single click completes the answer.
  d.pick("ch21");
  d.click_over("exercise/checkBtn");
  EXPECT_NE(d.overlay("Good"), nullptr);
  EXPECT_EQ(d.marked_rows(), (std::vector<int>{1, 2, 3, 4}));
  // Tries start at 1 and the wrong check adds one; the winning check adds none.
  EXPECT_EQ(d.ex().tries(), 2);
}

TEST(ChoiceExercise, TheNinthRowAndThirdChoiceAreReadFromTheName) {
  Choice d("choice_9x3");
  d.pick("ch93");
  EXPECT_EQ(d.ex().picks().size(), 9u);
  EXPECT_EQ(d.ex().picks()[8], "3");
  EXPECT_EQ(d.marked_rows(), std::vector<int>{9});
  EXPECT_DOUBLE_EQ(d.selector(9)->x(), d.exercise().child("ch93")->x());
  EXPECT_EQ(d.selector(9)->current_frame(), 7);
}

TEST(ChoiceExercise, ChoicesBeyondTheGridTakeNoPart) {
  Choice d("choice_3x2_extra");
  // pick() would demand that the clip takes the click, so these go through click_over, which only
  // needs the clip to be in place.
  for (const char* extra : {"ch13", "ch23", "ch33"}) d.click_over(std::string("exercise/") + extra);
  EXPECT_EQ(d.ex().picks(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(d.marked_rows(), std::vector<int>{});
  EXPECT_FALSE(d.active("checkBtn"));

  for (const char* p : {"ch11", "ch22", "ch31"}) d.pick(p);
  // If the third column were read, these clicks would overwrite the picks 1, 2, 1 with "3" in each
  // row and the check below would fail.
  for (const char* extra : {"ch13", "ch23", "ch33"}) d.click_over(std::string("exercise/") + extra);
  d.click_over("exercise/checkBtn");
  EXPECT_NE(d.overlay("Good"), nullptr) << "the third column counts for nothing";
}

TEST(ChoiceExercise, AGridWithMissingChildrenSetsUpWhatItCanAndCantBeWon) {
  // Rows 2 to 4 lack both their choices, and the key names a choice in each of them: one line
  // per row about its children, none about the key, and nothing else about the clip.
  Choice d("choice_4x2_missing");
  int about_the_clip = 0;
  // Counts every log line about this movie. Three in total, together with exactly one for each of
  // rows 2 to 4 below, leaves no room for any other complaint.
  for (const auto& l : d.log()) about_the_clip += l.find("choice_4x2_missing.movie: ") != std::string::npos;
  EXPECT_EQ(about_the_clip, 3);
  for (int row = 2; row <= 4; ++row) {
    const std::string r = std::to_string(row);
    int lines = 0;
    for (const auto& l : d.log()) {
      if (l.find("row " + r + " is missing ch" + r + "1, ch" + r + "2; the exercise can't be won") != std::string::npos)
        ++lines;
    }
    EXPECT_EQ(lines, 1) << "row " << row;
  }
  EXPECT_FALSE(d.log_contains("rightAns"));
  // Row 1 is complete and still takes a pick, yet the check can only end in the try-again overlay
  // because the other rows can't be answered.
  d.pick("ch11");
  EXPECT_EQ(d.marked_rows(), std::vector<int>{1});
  d.click_over("exercise/checkBtn");
  EXPECT_TRUE(d.children_of("Good").empty());
  EXPECT_NE(d.overlay("Wrong"), nullptr);
}

TEST(ChoiceExercise, AKeyThatDisagreesWithTheGridIsLogged) {
  Choice d("choice_bad_key");
  EXPECT_TRUE(d.log_contains("rightAns has 3 entries for 2 rows"));
  EXPECT_TRUE(d.log_contains("rightAns of row 2 (\"3\") names no choice"));
  EXPECT_FALSE(d.log_contains("rightAns of row 1"));
}

TEST(ChoiceExercise, PlayAgainLeavesOneFreshHiddenSelectorPerRow) {
  Choice d("choice_4x3");
  for (const char* p : {"ch12", "ch21", "ch33", "ch42"}) d.pick(p);
  d.click_over("exercise/checkBtn");
  d.click_over("exercise/againBtn");
  for (int r = 1; r <= 4; ++r) {
    // A play-again that added selectors without removing the old ones would show up here as a
    // count of 2.
    EXPECT_EQ(d.count_named("selector" + std::to_string(r)), 1) << r;
    EXPECT_FALSE(d.selector(r)->visible());
    EXPECT_EQ(d.selector(r)->current_frame(), 8);
  }
  EXPECT_EQ(d.ex().picks(), (std::vector<std::string>{"", "", "", ""}));
  d.pick("ch31");
  EXPECT_EQ(d.marked_rows(), std::vector<int>{3});
}

// Settings read through the declaration: an absent required one and a key that is no list are
// each told in one line naming the setting, and the exercise goes on with the declared default;
// a count past 9 is told the same way and read as 9 (it used to read as none, leaving no rows).
TEST(ChoiceExercise, ABrokenSettingIsToldAndTheDeclaredDefaultUsed) {
  struct Case {
    const char* settings;
    const char* logged;
    std::size_t rows;
    int selector_frame;
  };
  for (const Case& c :
       {Case{R"({"numOfQuestion": 4, "numOfChoices": 3, "rightAns": ["2", "1", "3", "2"]})",
             "setting selectorFrame is missing; using 1", 4, 1},
        Case{R"({"numOfQuestion": 4, "numOfChoices": 3, "rightAns": "2132", "selectorFrame": 8})",
             "setting rightAns is not a list; using none", 4, 8},
        Case{R"({"numOfQuestion": 12, "numOfChoices": 3, "rightAns": ["2"], "selectorFrame": 8})",
             "setting numOfQuestion 12 is out of range 1 to 9; using 9", 9, 8}}) {
    SCOPED_TRACE(c.settings);
    // Declared before the driver so that it is destroyed after it, since its destructor deletes
    // the folder the movie was opened from. The folder is named by process id, so two fixtures
    // must not be alive at once; each turn of the loop ends one before making the next.
    exercise_test::SettingsFixture fixture("choice_4x3", c.settings);
    ExerciseDriver d(fixture);
    EXPECT_TRUE(d.log_contains(c.logged));
    EXPECT_TRUE(d.log_contains("screen.movie"));
    EXPECT_EQ(d.as<course::ChoiceExercise>().picks().size(), c.rows);
    const auto selectors = d.children_of("Selector");
    // One selector is made per row of the count in use, even in the third case, where 9 rows are
    // set on a movie built for 4.
    ASSERT_EQ(selectors.size(), c.rows);
    for (const media::Clip* s : selectors) EXPECT_EQ(s->current_frame(), c.selector_frame);
  }
}

// A package whose choice clip says more rows than a digit can name, over a full 9 x 3 grid,
// plays the grid's 9 rows to a win, with one line saying what was used and none about children.
TEST(ChoiceExercise, ARowCountPastNineReadsAsNineAndTheGridPlays) {
  exercise_test::SettingsFixture fixture(
      "choice_9x3",
      R"({"numOfQuestion": 12, "numOfChoices": 3, "rightAns": ["1", "2", "3", "1", "2", "3", "1", "2", "3"],)"
      R"( "selectorFrame": 7})");
  ExerciseDriver d(fixture);
  EXPECT_TRUE(d.log_contains("setting numOfQuestion 12 is out of range 1 to 9; using 9"));
  EXPECT_FALSE(d.log_contains("has no child"));
  // The key's 9 entries are compared with the 9 rows in use, not with the 12 asked for, so no
  // mismatch is logged.
  EXPECT_FALSE(d.log_contains("entries for"));
  auto& ex = d.as<course::ChoiceExercise>();
  ASSERT_EQ(ex.picks().size(), 9u);
  // The choice runs 1, 2, 3 and starts over, as the key does: row 4 gives 3 % 3 + 1 = 1 and row 9
  // gives 8 % 3 + 1 = 3.
  for (int row = 1; row <= 9; ++row) ASSERT_TRUE(d.click("exercise/ch" + std::to_string(row) + std::to_string((row - 1) % 3 + 1)));
  EXPECT_EQ(ex.picks(), (std::vector<std::string>{"1", "2", "3", "1", "2", "3", "1", "2", "3"}));
  d.click_over("exercise/checkBtn");
  EXPECT_NE(d.overlay("Good"), nullptr);
}

}  // namespace
