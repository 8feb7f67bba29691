// The feedback and retry cycle, run through each mechanic: the same expectations hold for all.
#include <gtest/gtest.h>

#include <functional>

#include "exercise_driver.hpp"
#include "exercises/exercise_cycle.hpp"

using exercise_test::ExerciseDriver;

namespace {

struct Mechanic {
  const char* name;
  const char* movie;
  media::Point overlay;
  std::function<void(ExerciseDriver&)> answerWrongly;
  std::function<void(ExerciseDriver&)> answerRightly;
  // The match kind with lines ends at the try-again overlay's last frame.
  bool endsAtLastTry = false;
};
void PrintTo(const Mechanic& c, std::ostream* os) { *os << c.name; }


void clickAll(ExerciseDriver& d, std::initializer_list<const char*> paths) {
  for (const char* p : paths) ASSERT_TRUE(d.click(std::string("exercise/") + p)) << p;
}

void dragPairs(ExerciseDriver& d, std::initializer_list<std::pair<int, int>> pairs) {
  for (auto [item, target] : pairs)
    ASSERT_TRUE(d.drag_onto("exercise/drag" + std::to_string(item), "exercise/drop" + std::to_string(target)));
}

const Mechanic kMechanics[] = {
    {"Choice", "choice_4x3", {-14.85, -15.9}, [](ExerciseDriver& d) { clickAll(d, {"ch11", "ch21"}); },
     [](ExerciseDriver& d) { clickAll(d, {"ch12", "ch21", "ch33", "ch42"}); }},
    {"MatchWithoutLines", "match_plain", {-15, -16}, [](ExerciseDriver& d) { dragPairs(d, {{0, 1}}); },
     [](ExerciseDriver& d) { dragPairs(d, {{2, 2}, {0, 0}, {1, 1}}); }},
    {"MatchWithLines", "match_lines", {-14.85, -15.95}, [](ExerciseDriver& d) { dragPairs(d, {{0, 1}}); },
     [](ExerciseDriver& d) { dragPairs(d, {{1, 1}, {0, 0}, {2, 2}}); }, true},
    {"PickAll", "pickall", {-14.7, -17.95}, [](ExerciseDriver& d) { clickAll(d, {"ch0"}); },
     [](ExerciseDriver& d) { clickAll(d, {"ch4", "ch1", "ch3"}); }},
};

class Cycle : public ::testing::TestWithParam<Mechanic> {
 protected:
  Cycle() : d(GetParam().movie) {}
  course::ExerciseCycle& cycle() { return d.as<course::ExerciseCycle>(); }
  void check() { d.clickOver("exercise/checkBtn"); }
  void playAgain() { d.clickOver("exercise/againBtn"); }
  void expectAtOverlayPosition(const media::Clip* o) {
    ASSERT_NE(o, nullptr);
    EXPECT_DOUBLE_EQ(o->x(), GetParam().overlay.x);
    EXPECT_DOUBLE_EQ(o->y(), GetParam().overlay.y);
    EXPECT_TRUE(d.isTopmost(o)) << "the overlay lies above every other child";
  }

  ExerciseDriver d;
};

TEST_P(Cycle, ButtonsDoNothingBeforeTheirTime) {
  ASSERT_NE(d.exercise().behaviour(), nullptr);
  auto start = d.snapshot();
  EXPECT_FALSE(d.active("checkBtn"));
  EXPECT_FALSE(d.active("againBtn"));
  check();
  playAgain();
  EXPECT_TRUE(d.childrenOf("Wrong").empty());
  EXPECT_TRUE(d.childrenOf("Good").empty());
  EXPECT_EQ(cycle().tries(), 1);
  EXPECT_EQ(d.snapshot(), start);

  // After a wrong check the play-again button still does nothing.
  GetParam().answerWrongly(d);
  EXPECT_TRUE(d.active("checkBtn"));
  check();
  auto afterCheck = d.snapshot();
  playAgain();
  EXPECT_EQ(cycle().tries(), 2);
  EXPECT_NE(d.overlay("Wrong"), nullptr);
  EXPECT_EQ(d.snapshot(), afterCheck);
}

TEST_P(Cycle, EachWrongCheckShowsTheFrameOfItsTry) {
  GetParam().answerWrongly(d);
  check();
  media::Clip* wrong = d.overlay("Wrong");
  expectAtOverlayPosition(wrong);
  EXPECT_EQ(wrong->current_frame(), 2);
  EXPECT_EQ(cycle().tries(), 2);
  EXPECT_EQ(cycle().try_again_overlay().lock().get(), wrong);
  EXPECT_TRUE(wrong->child("exitTry")->button_mode());

  d.closeOverlay("Wrong");
  EXPECT_TRUE(d.childrenOf("Wrong").empty());
  EXPECT_TRUE(cycle().try_again_overlay().expired());
  EXPECT_EQ(cycle().tries(), 2);

  check();
  ASSERT_NE(d.overlay("Wrong"), nullptr);
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 3);
  EXPECT_EQ(cycle().tries(), 3);
  if (GetParam().endsAtLastTry) return;
  for (int n = 3; n <= 10; ++n) {
    d.closeOverlay("Wrong");
    check();
  }
  EXPECT_EQ(cycle().tries(), 11);
  ASSERT_NE(d.overlay("Wrong"), nullptr);
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 3) << "a try past the last frame shows the last";
  EXPECT_TRUE(d.active("checkBtn")) << "choice, pick-all and match without lines never stop";
}

TEST_P(Cycle, ACheckWhileTheTryAgainOverlayShowsReplacesIt) {
  GetParam().answerWrongly(d);
  check();
  check();
  ASSERT_EQ(d.childrenOf("Wrong").size(), 1u);
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 3);
  d.closeOverlay("Wrong");
  EXPECT_TRUE(d.childrenOf("Wrong").empty()) << "every overlay shown can be closed";
}

TEST_P(Cycle, ClosingTheTryAgainOverlayChangesNothingElse) {
  GetParam().answerWrongly(d);
  check();
  auto shown = d.snapshot();
  bool checkActive = d.active("checkBtn");
  d.closeOverlay("Wrong");
  EXPECT_EQ(d.snapshot(), shown);
  EXPECT_EQ(d.active("checkBtn"), checkActive);
  EXPECT_EQ(cycle().tries(), 2);
}

TEST_P(Cycle, ARightCheckEndsTheExerciseWithTheAnswersOnShow) {
  GetParam().answerRightly(d);
  check();
  media::Clip* good = d.overlay("Good");
  expectAtOverlayPosition(good);
  EXPECT_EQ(cycle().good_overlay().lock().get(), good);
  EXPECT_TRUE(d.childrenOf("Wrong").empty());
  EXPECT_FALSE(d.active("checkBtn"));
  EXPECT_TRUE(d.active("againBtn"));

  // Nothing more can be answered or checked, and closing the overlay keeps the answers.
  auto done = d.snapshot();
  for (const auto& c : d.exercise().children())
    if (!c->name().empty() && c->name() != "againBtn" && c.get() != good) d.clickOver("exercise/" + c->name());
  for (const auto& c : d.exercise().children())
    if (c->name().rfind("drag", 0) == 0) d.dragOver("exercise/" + c->name(), 0, 100);
  EXPECT_EQ(d.snapshot(), done);
  EXPECT_EQ(cycle().tries(), 1);
  d.closeOverlay("Good");
  EXPECT_TRUE(d.childrenOf("Good").empty());
  EXPECT_TRUE(cycle().good_overlay().expired());
  EXPECT_EQ(d.snapshot(), done);
  EXPECT_TRUE(d.active("againBtn"));
}

TEST_P(Cycle, PlayAgainReturnsToTheStart) {
  auto start = d.snapshot();
  GetParam().answerWrongly(d);
  check();
  d.closeOverlay("Wrong");
  GetParam().answerRightly(d);
  check();
  ASSERT_NE(d.overlay("Good"), nullptr);

  playAgain();
  EXPECT_TRUE(d.childrenOf("Good").empty());
  EXPECT_TRUE(d.childrenOf("Wrong").empty());
  EXPECT_EQ(cycle().tries(), 1);
  EXPECT_EQ(d.snapshot(), start) << "every answer cleared, every item back at its start";
  EXPECT_FALSE(d.active("againBtn"));
  EXPECT_FALSE(d.active("checkBtn")) << "the check waits for the next answer";

  GetParam().answerWrongly(d);
  check();
  ASSERT_NE(d.overlay("Wrong"), nullptr);
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 2);
}

TEST_P(Cycle, PlayAgainTakesOffAnOverlayStillShown) {
  GetParam().answerWrongly(d);
  check();
  GetParam().answerRightly(d);
  check();
  ASSERT_EQ(d.childrenOf("Wrong").size(), 1u) << "the right check leaves the try-again overlay as it was";
  ASSERT_EQ(d.childrenOf("Good").size(), 1u);
  playAgain();
  EXPECT_TRUE(d.childrenOf("Good").empty());
  EXPECT_TRUE(d.childrenOf("Wrong").empty());
  EXPECT_TRUE(cycle().try_again_overlay().expired());
  EXPECT_TRUE(cycle().good_overlay().expired());
}

TEST_P(Cycle, SettingUpAgainLeavesOneOfEverything) {
  GetParam().answerWrongly(d);
  check();
  d.closeOverlay("Wrong");
  cycle().init();
  auto once = d.snapshot();
  cycle().init();
  EXPECT_EQ(d.snapshot(), once) << "a second set-up adds no handler, selector or line layer";
}

TEST_P(Cycle, AnExerciseTakenOffMidwayLeavesNothingBehind) {
  GetParam().answerWrongly(d);
  media::Clip* first = nullptr;
  for (const auto& c : d.exercise().children())
    if (c->handler_count(media::MouseEventType::Press) + c->handler_count(media::MouseEventType::Click) > 0) {
      first = c.get();
      break;
    }
  ASSERT_NE(first, nullptr);
  media::Rect b = first->stage_bounds();
  d.press_at({b.x + b.width / 2, b.y + b.height / 2});
  d.exercise().parent()->remove_child(&d.exercise());
  d.tick(2);
  d.move_to({10, 10});
  d.release_at({10, 10});
  d.tick(2);
  EXPECT_EQ(d.find("exercise"), nullptr);
  EXPECT_EQ(d.stage().dragged(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Mechanics, Cycle, ::testing::ValuesIn(kMechanics),
                         [](const ::testing::TestParamInfo<Mechanic>& p) { return std::string(p.param.name); });

}  // namespace

// One try-again overlay serves every exercise of a movie. Its frame labelled `answers` is shown
// only by a match with lines when it reveals its answers; another mechanic stops on the frame
// before it, however many tries it takes.
TEST(AnswersFrame, OnlyAMatchWithLinesGoesThere) {
  {
    ExerciseDriver d("choice_answers_frame");
    clickAll(d, {"ch11", "ch21"});
    for (int n = 2; n <= 6; ++n) {
      d.clickOver("exercise/checkBtn");
      ASSERT_NE(d.overlay("Wrong"), nullptr);
      EXPECT_EQ(d.overlay("Wrong")->current_frame(), 2) << "try " << n;
      d.closeOverlay("Wrong");
    }
    EXPECT_TRUE(d.active("checkBtn"));
  }
  {
    ExerciseDriver d("match_lines_answers_frame");
    dragPairs(d, {{0, 1}});
    d.clickOver("exercise/checkBtn");
    EXPECT_EQ(d.overlay("Wrong")->current_frame(), 2);
    d.closeOverlay("Wrong");
    d.clickOver("exercise/checkBtn");
    EXPECT_EQ(d.overlay("Wrong")->current_frame(), 3);
    EXPECT_FALSE(d.active("checkBtn")) << "the answers are on show";
    EXPECT_TRUE(d.active("againBtn"));
  }
}
