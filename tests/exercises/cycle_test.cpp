// The feedback and retry cycle, run through each mechanic: the same expectations hold for all.
#include <gtest/gtest.h>

#include <functional>

#include "exercise_driver.hpp"
#include "exercises/exercise_cycle.hpp"

using exercise_test::ExerciseDriver;

namespace {

// What the shared tests need to know about one kind of exercise: its fixture, where its overlays
// belong, and how to answer it. A new kind joins every Cycle test by adding a row to kMechanics.
struct Mechanic {
  const char* name;
  const char* movie;
  media::Point overlay;
  // Must include at least one answering action, because the check button stays inactive until
  // then, and must leave the exercise unsolved.
  std::function<void(ExerciseDriver&)> answer_wrongly;
  // Must win both from the start and after answer_wrongly followed by a check, since several tests
  // run the two in that order without a restart.
  std::function<void(ExerciseDriver&)> answer_rightly;
  // The match kind with lines ends at the try-again overlay's last frame.
  bool ends_at_last_try = false;
};
void PrintTo(const Mechanic& c, std::ostream* os) { *os << c.name; }


// Stops at the first click that isn't taken. The ASSERT returns from this helper only, so the test
// itself carries on with whatever was answered so far.
void click_all(ExerciseDriver& d, std::initializer_list<const char*> paths) {
  for (const char* p : paths) ASSERT_TRUE(d.click(std::string("exercise/") + p)) << p;
}

// Each pair is item, then target: {0, 1} drops drag0 on drop1, a wrong match, while equal numbers
// make a right one.
void drag_pairs(ExerciseDriver& d, std::initializer_list<std::pair<int, int>> pairs) {
  for (auto [item, target] : pairs)
    ASSERT_TRUE(d.drag_onto("exercise/drag" + std::to_string(item), "exercise/drop" + std::to_string(target)));
}

// The wrong Choice answer has row 1 wrong, row 2 right and rows 3 and 4 empty. The match and
// pick-all kinds give their right answers out of index order, so a win there can't depend on the
// order of answering.
const Mechanic kMechanics[] = {
    {"Choice", "choice_4x3", {-14.85, -15.9}, [](ExerciseDriver& d) { click_all(d, {"ch11", "ch21"}); },
     [](ExerciseDriver& d) { click_all(d, {"ch12", "ch21", "ch33", "ch42"}); }},
    {"MatchWithoutLines", "match_plain", {-15, -16}, [](ExerciseDriver& d) { drag_pairs(d, {{0, 1}}); },
     [](ExerciseDriver& d) { drag_pairs(d, {{2, 2}, {0, 0}, {1, 1}}); }},
    {"MatchWithLines", "match_lines", {-14.85, -15.95}, [](ExerciseDriver& d) { drag_pairs(d, {{0, 1}}); },
     [](ExerciseDriver& d) { drag_pairs(d, {{1, 1}, {0, 0}, {2, 2}}); }, true},
    {"PickAll", "pickall", {-14.7, -17.95}, [](ExerciseDriver& d) { click_all(d, {"ch0"}); },
     [](ExerciseDriver& d) { click_all(d, {"ch4", "ch1", "ch3"}); }},
};

class Cycle : public ::testing::TestWithParam<Mechanic> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used
  // here. Each test gets its own fixture object and with it a freshly opened movie.
  Cycle() : d(GetParam().movie) {}
  course::ExerciseCycle& cycle() { return d.as<course::ExerciseCycle>(); }
  // Clicks the spot rather than the button, so the same helper can show that an inactive button
  // does nothing.
  void check() { d.click_over("exercise/checkBtn"); }
  void play_again() { d.click_over("exercise/againBtn"); }
  void expect_at_overlay_position(const media::Clip* o) {
    ASSERT_NE(o, nullptr);
    EXPECT_DOUBLE_EQ(o->x(), GetParam().overlay.x);
    EXPECT_DOUBLE_EQ(o->y(), GetParam().overlay.y);
    EXPECT_TRUE(d.is_topmost(o)) << "the overlay lies above every other child";
  }

  ExerciseDriver d;
};

TEST_P(Cycle, ButtonsDoNothingBeforeTheirTime) {
  ASSERT_NE(d.exercise().behaviour(), nullptr);
  auto start = d.snapshot();
  EXPECT_FALSE(d.active("checkBtn"));
  EXPECT_FALSE(d.active("againBtn"));
  check();
  play_again();
  EXPECT_TRUE(d.children_of("Wrong").empty());
  EXPECT_TRUE(d.children_of("Good").empty());
  EXPECT_EQ(cycle().tries(), 1);
  // The snapshot leaves the overlays out, which is why their absence is checked separately above.
  EXPECT_EQ(d.snapshot(), start);

  // After a wrong check the play-again button still does nothing.
  GetParam().answer_wrongly(d);
  EXPECT_TRUE(d.active("checkBtn"));
  check();
  // Taken after the check, because a wrong check may itself move items or hide selectors; only the
  // effect of the play-again click is compared.
  auto after_check = d.snapshot();
  play_again();
  EXPECT_EQ(cycle().tries(), 2);
  EXPECT_NE(d.overlay("Wrong"), nullptr);
  EXPECT_EQ(d.snapshot(), after_check);
}

TEST_P(Cycle, EachWrongCheckShowsTheFrameOfItsTry) {
  GetParam().answer_wrongly(d);
  check();
  media::Clip* wrong = d.overlay("Wrong");
  expect_at_overlay_position(wrong);
  // The frame follows the try count after the check: the first wrong check raises tries from 1 to
  // 2 and shows frame 2, the second shows frame 3.
  EXPECT_EQ(wrong->current_frame(), 2);
  EXPECT_EQ(cycle().tries(), 2);
  EXPECT_EQ(cycle().try_again_overlay().lock().get(), wrong);
  EXPECT_TRUE(wrong->child("exitTry")->button_mode());

  d.close_overlay("Wrong");
  EXPECT_TRUE(d.children_of("Wrong").empty());
  // The cycle holds the overlay by a weak pointer, so an expired one proves that closing released
  // the clip and nothing else keeps it alive.
  EXPECT_TRUE(cycle().try_again_overlay().expired());
  EXPECT_EQ(cycle().tries(), 2);

  // No new answer is given here: checking again is enough to use up another try.
  check();
  ASSERT_NE(d.overlay("Wrong"), nullptr);
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 3);
  EXPECT_EQ(cycle().tries(), 3);
  if (GetParam().ends_at_last_try) return;
  // Eight more checks, n from 3 to 10, take the count from 3 to 11. Each overlay is closed first,
  // so the last one is left on show for the frame test.
  for (int n = 3; n <= 10; ++n) {
    d.close_overlay("Wrong");
    check();
  }
  EXPECT_EQ(cycle().tries(), 11);
  ASSERT_NE(d.overlay("Wrong"), nullptr);
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 3) << "a try past the last frame shows the last";
  EXPECT_TRUE(d.active("checkBtn")) << "choice, pick-all and match without lines never stop";
}

TEST_P(Cycle, ACheckWhileTheTryAgainOverlayShowsReplacesIt) {
  GetParam().answer_wrongly(d);
  check();
  check();
  // Exactly one must remain, since close_overlay refuses to choose between two and the earlier one
  // could then never be closed.
  ASSERT_EQ(d.children_of("Wrong").size(), 1u);
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 3);
  d.close_overlay("Wrong");
  EXPECT_TRUE(d.children_of("Wrong").empty()) << "every overlay shown can be closed";
}

TEST_P(Cycle, ClosingTheTryAgainOverlayChangesNothingElse) {
  GetParam().answer_wrongly(d);
  check();
  auto shown = d.snapshot();
  bool check_active = d.active("checkBtn");
  d.close_overlay("Wrong");
  // With overlays left out of the snapshot, equality means that positions, frames, visibility,
  // lines and handlers of all other children are untouched.
  EXPECT_EQ(d.snapshot(), shown);
  EXPECT_EQ(d.active("checkBtn"), check_active);
  EXPECT_EQ(cycle().tries(), 2);
}

TEST_P(Cycle, ARightCheckEndsTheExerciseWithTheAnswersOnShow) {
  GetParam().answer_rightly(d);
  check();
  media::Clip* good = d.overlay("Good");
  expect_at_overlay_position(good);
  EXPECT_EQ(cycle().good_overlay().lock().get(), good);
  EXPECT_TRUE(d.children_of("Wrong").empty());
  EXPECT_FALSE(d.active("checkBtn"));
  EXPECT_TRUE(d.active("againBtn"));

  // Nothing more can be answered or checked, and closing the overlay keeps the answers.
  auto done = d.snapshot();
  // Tries every named child, the check button included. The play-again button is left out because
  // it would restart the exercise, and the overlay because it is closed separately below.
  for (const auto& c : d.exercise().children())
    if (!c->name().empty() && c->name() != "againBtn" && c.get() != good) d.click_over("exercise/" + c->name());
  // Items to be dragged answer to a press, so a click alone wouldn't show that they are locked;
  // these get a full drag 100 px down.
  for (const auto& c : d.exercise().children())
    if (c->name().rfind("drag", 0) == 0) d.drag_over("exercise/" + c->name(), 0, 100);
  EXPECT_EQ(d.snapshot(), done);
  EXPECT_EQ(cycle().tries(), 1);
  d.close_overlay("Good");
  EXPECT_TRUE(d.children_of("Good").empty());
  EXPECT_TRUE(cycle().good_overlay().expired());
  EXPECT_EQ(d.snapshot(), done);
  EXPECT_TRUE(d.active("againBtn"));
}

TEST_P(Cycle, PlayAgainReturnsToTheStart) {
  auto start = d.snapshot();
  GetParam().answer_wrongly(d);
  check();
  d.close_overlay("Wrong");
  GetParam().answer_rightly(d);
  check();
  ASSERT_NE(d.overlay("Good"), nullptr);

  play_again();
  EXPECT_TRUE(d.children_of("Good").empty());
  EXPECT_TRUE(d.children_of("Wrong").empty());
  EXPECT_EQ(cycle().tries(), 1);
  EXPECT_EQ(d.snapshot(), start) << "every answer cleared, every item back at its start";
  EXPECT_FALSE(d.active("againBtn"));
  EXPECT_FALSE(d.active("checkBtn")) << "the check waits for the next answer";

  // Runs one more wrong round, as a cleared snapshot alone wouldn't prove that the restarted
  // exercise plays. Frame 2 shows that the count began again at 1.
  GetParam().answer_wrongly(d);
  check();
  ASSERT_NE(d.overlay("Wrong"), nullptr);
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 2);
}

TEST_P(Cycle, PlayAgainTakesOffAnOverlayStillShown) {
  GetParam().answer_wrongly(d);
  check();
  GetParam().answer_rightly(d);
  check();
  ASSERT_EQ(d.children_of("Wrong").size(), 1u) << "the right check leaves the try-again overlay as it was";
  ASSERT_EQ(d.children_of("Good").size(), 1u);
  play_again();
  EXPECT_TRUE(d.children_of("Good").empty());
  EXPECT_TRUE(d.children_of("Wrong").empty());
  EXPECT_TRUE(cycle().try_again_overlay().expired());
  EXPECT_TRUE(cycle().good_overlay().expired());
}

TEST_P(Cycle, SettingUpAgainLeavesOneOfEverything) {
  GetParam().answer_wrongly(d);
  check();
  d.close_overlay("Wrong");
  cycle().init();
  // The first repeated set-up is the baseline for the second. A handler registered twice shows in
  // the handler counts, and an extra selector or line layer as an extra entry.
  auto once = d.snapshot();
  cycle().init();
  EXPECT_EQ(d.snapshot(), once) << "a second set-up adds no handler, selector or line layer";
}

TEST_P(Cycle, AnExerciseTakenOffMidwayLeavesNothingBehind) {
  GetParam().answer_wrongly(d);
  media::Clip* first = nullptr;
  for (const auto& c : d.exercise().children())
    if (c->handler_count(media::MouseEventType::Press) + c->handler_count(media::MouseEventType::Click) > 0) {
      first = c.get();
      break;
    }
  ASSERT_NE(first, nullptr);
  media::Rect b = first->stage_bounds();
  d.press_at({b.x + b.width / 2, b.y + b.height / 2});
  // Removed between press and release, when a drag may be under way. The ticks, move and release
  // that follow would reach any handler or drag still tied to the removed clip.
  d.exercise().parent()->remove_child(&d.exercise());
  d.tick(2);
  d.move_to({10, 10});
  d.release_at({10, 10});
  d.tick(2);
  // Uses find() because exercise() dereferences its result and can't be called once the clip is
  // gone.
  EXPECT_EQ(d.find("exercise"), nullptr);
  EXPECT_EQ(d.stage().dragged(), nullptr);
}

// The generator's result becomes part of the test name, so each Mechanic name must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Mechanics, Cycle, ::testing::ValuesIn(kMechanics),
                         [](const ::testing::TestParamInfo<Mechanic>& p) { return std::string(p.param.name); });

}  // namespace

// One try-again overlay serves every exercise of a movie. Its frame labelled `answers` is shown
// only by a match with lines when it reveals its answers; another mechanic stops on the frame
// before it, however many tries it takes.
TEST(AnswersFrame, OnlyAMatchWithLinesGoesThere) {
  {
    ExerciseDriver d("choice_answers_frame");
    click_all(d, {"ch11", "ch21"});
    // n is the try count after the check, so five checks run with tries going from 2 to 6 while
    // the frame stays at 2.
    for (int n = 2; n <= 6; ++n) {
      d.click_over("exercise/checkBtn");
      ASSERT_NE(d.overlay("Wrong"), nullptr);
      EXPECT_EQ(d.overlay("Wrong")->current_frame(), 2) << "try " << n;
      d.close_overlay("Wrong");
    }
    EXPECT_TRUE(d.active("checkBtn"));
  }
  {
    ExerciseDriver d("match_lines_answers_frame");
    drag_pairs(d, {{0, 1}});
    d.click_over("exercise/checkBtn");
    EXPECT_EQ(d.overlay("Wrong")->current_frame(), 2);
    d.close_overlay("Wrong");
    // The wrong item went home at the first check, and this second check without a new answer is
    // enough to reach the reveal.
    d.click_over("exercise/checkBtn");
    EXPECT_EQ(d.overlay("Wrong")->current_frame(), 3);
    EXPECT_FALSE(d.active("checkBtn")) << "the answers are on show";
    EXPECT_TRUE(d.active("againBtn"));
  }
}
