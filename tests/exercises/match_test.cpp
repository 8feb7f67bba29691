/*
 * Plays drag-and-drop matching exercises with a simulated mouse and checks where items come to
 * rest, which targets are free, what lines are drawn and what a check changes. Tests press, move
 * and release items, advance time with ticks so that lines are redrawn, and then click the check
 * button. A small driver subclass turns positions into words such as home or drop1, so
 * expectations read as placements. Most rules are tested on one of two fixtures, one that draws
 * lines and one that doesn't, and the release rules on both. The closing tests replace the
 * settings to see which defaults are used and what is logged.
 */
#include <gtest/gtest.h>

#include "exercise_driver.hpp"
#include "exercises/match_exercise.hpp"
#include "media/stage.hpp"

using exercise_test::ExerciseDriver;

namespace {

// Three items (60 x 60) at home at x 60, y 60 / 160 / 260, three targets (80 x 80) at x 400,
// y 50 / 150 / 250, so the gap between two targets is 20 px high and an item centred in it
// overlaps both.
struct Match : ExerciseDriver {
  explicit Match(const char* movie) : ExerciseDriver(movie) {}
  explicit Match(const exercise_test::SettingsFixture& fixture) : ExerciseDriver(fixture) {}
  course::MatchExercise& ex() { return as<course::MatchExercise>(); }
  // Dereferences the child without a test, so the fixture must contain an item of that number.
  media::Clip& item(int i) { return *exercise().child("drag" + std::to_string(i)); }
  media::Clip& target(int i) { return *exercise().child("drop" + std::to_string(i)); }
  static std::string drag(int i) { return "exercise/drag" + std::to_string(i); }

  void onto(int i, int k) { ASSERT_TRUE(drag_onto(drag(i), "exercise/drop" + std::to_string(k))); }
  // Releases item i centred on the gap between targets k and k + 1.
  void between(int i, int k) {
    // Needs a target k + 1, so k is 0 or 1 here. For item 0 and k = 0 the gap runs from y 130 to
    // 150 and its middle is 140; the item's centre goes from 90,90 to 440,140, and the item then
    // spans y 110 to 170, reaching 20 px into both targets.
    media::Rect a = item(i).stage_bounds(), upper = target(k).stage_bounds(), lower = target(k + 1).stage_bounds();
    double cx = upper.x + upper.width / 2, cy = (upper.bottom() + lower.y) / 2;
    ASSERT_TRUE(drag_by(drag(i), cx - (a.x + a.width / 2), cy - (a.y + a.height / 2)));
  }
  // Where item i rests: "home", "drop<k>" when at a target's position, else its coordinates.
  std::string place(int i) {
    const auto& d = ex().items()[static_cast<std::size_t>(i)];
    // Compares coordinates exactly, which works because a resting item has been given the very
    // position of its home or target. An item stopped anywhere else falls through to its
    // coordinates, so a failed test shows where it is.
    if (item(i).x() == d.home_x && item(i).y() == d.home_y) return "home";
    for (int k = 0; k < 3; ++k)
      if (item(i).x() == target(k).x() && item(i).y() == target(k).y()) return "drop" + std::to_string(k);
    return std::to_string(item(i).x()) + "," + std::to_string(item(i).y());
  }
  std::vector<std::string> places() { return {place(0), place(1), place(2)}; }
  std::vector<bool> free() {
    std::vector<bool> out;
    for (const auto& t : ex().targets()) out.push_back(t.free);
    return out;
  }
  // The item refers to its line layer weakly. The raw pointer returned stays good only while the
  // exercise clip keeps the layer, and is null once the layer is gone.
  media::Clip* line(int i) { return ex().items()[static_cast<std::size_t>(i)].line.lock().get(); }
  // Dereferences line(i), so it is for exercises whose line layers have been set up.
  const std::vector<media::Drawing::Segment>& segments(int i) { return line(i)->drawing().segments(); }
  void check() { click_over("exercise/checkBtn"); }
};

// A series of drags with the resting place of each item and the free flag of each target
// afterwards, both in index order.
struct ReleaseCase {
  const char* name;
  std::function<void(Match&)> moves;
  std::vector<std::string> places;
  std::vector<bool> free;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }


class MatchRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(MatchRelease, SnapsOntoTheFirstFreeTargetItOverlapsOrGoesHome) {
  // Releasing follows the same rules with and without lines, so each case runs on both kinds with
  // a new driver for each.
  for (const char* movie : {"match_plain", "match_lines"}) {
    Match d(movie);
    GetParam().moves(d);
    EXPECT_EQ(d.places(), GetParam().places) << movie;
    EXPECT_EQ(d.free(), GetParam().free) << movie;
    for (int i = 0; i < 3; ++i) {
      const auto& link = d.ex().items()[static_cast<std::size_t>(i)].on_target;
      // The link stored in the item must agree with where it visibly rests: on_target holds 1 for
      // an item at drop1 and is empty for one at home.
      std::string expected = d.place(i).rfind("drop", 0) == 0 ? d.place(i) : "none";
      EXPECT_EQ(link ? "drop" + std::to_string(*link) : "none", expected) << movie << " item " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchRelease,
    ::testing::Values(
        ReleaseCase{"OverTwoFreeTargetsTheLowerIndexWins", [](Match& d) { d.between(0, 0); },
                    {"drop0", "home", "home"}, {false, true, true}},
        ReleaseCase{"OverATakenAndAFreeTargetTheFreeOneTakesIt",
                    [](Match& d) {
                      // Item 1 takes target 0 first. Item 0 then overlaps targets 0 and 1, and the
                      // lower index no longer wins because it is taken.
                      d.onto(1, 0);
                      d.between(0, 0);
                    },
                    {"drop1", "drop0", "home"}, {false, false, true}},
        ReleaseCase{"OverTakenTargetsOnlyItGoesHome",
                    [](Match& d) {
                      // Item 2 holds target 0, and an item dropped squarely on that target
                      // overlaps no other, so item 1 has nowhere to go but home.
                      d.onto(2, 0);
                      d.onto(1, 0);
                    },
                    {"home", "home", "drop0"}, {false, true, true}},
        ReleaseCase{"OffEveryTargetItGoesHomeAndFreesItsTarget",
                    [](Match& d) {
                      d.onto(0, 2);
                      // The snapped item starts at x 400, so the drag leaves it spanning 250 to
                      // 310, left of every target.
                      ASSERT_TRUE(d.drag_by(Match::drag(0), -150, 0));
                    },
                    {"home", "home", "home"}, {true, true, true}},
        ReleaseCase{"MovedToAnotherTargetItFreesTheFirst",
                    [](Match& d) {
                      // The press of the second drag frees target 1 before the release takes
                      // target 2, so an item never holds two targets.
                      d.onto(0, 1);
                      d.onto(0, 2);
                    },
                    {"drop2", "home", "home"}, {true, true, false}}),
    [](const ::testing::TestParamInfo<ReleaseCase>& p) { return std::string(p.param.name); });

TEST(MatchExercise, ATargetIsFreeFromThePressAndTakenAgainOnAReleaseInPlace) {
  Match d("match_plain");
  d.onto(0, 1);
  // Pressing, not moving, is what gives the target up. The release without a move finds the item
  // still over target 1, free by then, and takes it again.
  ASSERT_TRUE(d.press(Match::drag(0)));
  EXPECT_EQ(d.free(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(d.stage().dragged(), &d.item(0));
  ASSERT_TRUE(d.release(Match::drag(0)));
  EXPECT_EQ(d.stage().dragged(), nullptr);
  EXPECT_EQ(d.places(), (std::vector<std::string>{"drop1", "home", "home"}));
  EXPECT_EQ(d.free(), (std::vector<bool>{true, false, true}));

  // At home, a press and release in place leaves the item home.
  ASSERT_TRUE(d.press(Match::drag(2)));
  ASSERT_TRUE(d.release(Match::drag(2)));
  EXPECT_EQ(d.place(2), "home");
  EXPECT_TRUE(d.active("checkBtn")) << "a press is the answering action";
}

TEST(MatchExercise, ACheckSendsWrongItemsHomeAndFreesTheirTargets) {
  Match d("match_plain");
  d.onto(0, 1);
  d.check();
  EXPECT_EQ(d.places(), (std::vector<std::string>{"home", "home", "home"}));
  EXPECT_EQ(d.free(), (std::vector<bool>{true, true, true}));
  // The item's own link has to be cleared together with the target's flag; otherwise the two
  // records of one placement would disagree.
  for (const auto& item : d.ex().items()) EXPECT_FALSE(item.on_target);
  ASSERT_NE(d.overlay("Wrong"), nullptr);
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 2);
  // The freed target takes an item again.
  d.onto(1, 1);
  EXPECT_EQ(d.place(1), "drop1");
}

TEST(MatchExercise, RightItemsKeepTheirPlacesAndLinesThroughAWrongCheck) {
  Match d("match_lines");
  d.onto(0, 0);
  // Lines are redrawn on a tick and only for the item pressed last. Without a tick here, the press
  // on item 1 would move the redraw on before item 0's line had reached its target.
  d.tick();
  d.onto(1, 2);
  d.tick();
  ASSERT_EQ(d.segments(0).size(), 1u);
  d.check();
  EXPECT_EQ(d.places(), (std::vector<std::string>{"drop0", "home", "home"}));
  EXPECT_EQ(d.free(), (std::vector<bool>{false, true, true}));
  ASSERT_EQ(d.segments(0).size(), 1u);
  EXPECT_DOUBLE_EQ(d.segments(0)[0].to.x, d.target(0).x());
  EXPECT_DOUBLE_EQ(d.segments(0)[0].to.y, d.target(0).y());
  EXPECT_TRUE(d.segments(1).empty()) << "a wrong item's line is cleared";
  EXPECT_FALSE(d.ex().redraw_on()) << "a wrong check switches the redraw off";
  // If the redraw were still on, these ticks would draw the cleared line of item 1 again, as it
  // was the last item pressed.
  d.tick(3);
  EXPECT_TRUE(d.segments(1).empty());
}

TEST(MatchExercise, TheRedrawStretchesTheLineOfTheItemPressedLast) {
  Match d("match_lines");
  // With three items the layers take three places in a row: item 2 at the position itself, item 1
  // one above and item 0 two above. Items lie above all of them, so a line never covers an item.
  std::size_t position = d.ex().line_position();
  // One layer per item at the line position: item 2's lowest, item 0's highest.
  EXPECT_EQ(static_cast<std::size_t>(d.exercise().index_of(d.line(2))), position);
  EXPECT_EQ(static_cast<std::size_t>(d.exercise().index_of(d.line(1))), position + 1);
  EXPECT_EQ(static_cast<std::size_t>(d.exercise().index_of(d.line(0))), position + 2);
  EXPECT_EQ(d.exercise().index_of(d.exercise().child("drop2")), 3) << "what lay below the position stays below";
  EXPECT_GT(d.exercise().index_of(d.exercise().child("drag0")), d.exercise().index_of(d.line(0)));

  EXPECT_FALSE(d.ex().redraw_on());
  ASSERT_TRUE(d.press(Match::drag(1)));
  EXPECT_TRUE(d.ex().redraw_on());
  // Moves the pointer by 100,30 while item 1 is held, which carries the item from 60,160 to
  // 160,190. The tick then draws the line from its home to that point.
  d.move_to({d.stage().pointer().x + 100, d.stage().pointer().y + 30});
  d.tick();
  EXPECT_EQ(d.line(1)->name(), "conecter");
  ASSERT_EQ(d.segments(1).size(), 1u);
  const auto& s = d.segments(1)[0];
  EXPECT_DOUBLE_EQ(s.from.x, 60);
  EXPECT_DOUBLE_EQ(s.from.y, 160);
  EXPECT_DOUBLE_EQ(s.to.x, 160);
  EXPECT_DOUBLE_EQ(s.to.y, 190);
  EXPECT_DOUBLE_EQ(s.thickness, 3);
  EXPECT_EQ(s.color, media::Color::from_rgb(0x999999, 1));

  // The release ends the drag but not the redraw: the resting item's line follows it home.
  d.release_at(d.stage().pointer());
  EXPECT_TRUE(d.ex().redraw_on());
  d.tick();
  ASSERT_EQ(d.segments(1).size(), 1u);
  // The item was released off every target and went home, so both ends of the line are at 60,160
  // and the one segment has no length.
  EXPECT_DOUBLE_EQ(d.segments(1)[0].to.x, 60);
  EXPECT_DOUBLE_EQ(d.segments(1)[0].to.y, 160);
  EXPECT_TRUE(d.segments(0).empty());
  // A line layer gets its name when it is first drawn; item 0 was never pressed, so its layer is
  // still empty and unnamed.
  EXPECT_TRUE(d.line(0)->name().empty());
}

TEST(MatchExercise, TheLastTryOfTheKindWithLinesRevealsTheAnswers) {
  Match d("match_lines");
  d.onto(0, 1);
  d.check();
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 2);
  EXPECT_TRUE(d.active("checkBtn"));
  EXPECT_FALSE(d.active("againBtn"));
  EXPECT_EQ(d.places(), (std::vector<std::string>{"home", "home", "home"}));

  d.close_overlay("Wrong");
  // Only item 2 is answered on the last try. Items 0 and 1 are at home, so their places after the
  // check can come only from the reveal.
  d.onto(2, 2);
  d.check();
  ASSERT_NE(d.overlay("Wrong"), nullptr);
  EXPECT_EQ(d.overlay("Wrong")->current_frame(), 3);
  EXPECT_EQ(d.places(), (std::vector<std::string>{"drop0", "drop1", "drop2"}));
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(d.segments(i).size(), 1u) << i;
    // Each revealed line starts at the item's own home, although the item has been moved to its
    // target by then.
    EXPECT_DOUBLE_EQ(d.segments(i)[0].from.y, d.ex().items()[static_cast<std::size_t>(i)].home_y);
    EXPECT_DOUBLE_EQ(d.segments(i)[0].to.x, d.target(i).x());
    EXPECT_DOUBLE_EQ(d.segments(i)[0].to.y, d.target(i).y());
    EXPECT_FALSE(d.item(i).mouse_enabled());
  }
  EXPECT_FALSE(d.active("checkBtn"));
  EXPECT_TRUE(d.active("againBtn"));
  // Only target 2 was taken by a drop. Items 0 and 1 are shown on their targets without taking
  // them, so the flags don't match the picture until play again resets both.
  EXPECT_EQ(d.free(), (std::vector<bool>{true, true, false})) << "the reveal leaves the free flags as they were";

  // Closing the overlay leaves the answers on show; play again starts over.
  d.close_overlay("Wrong");
  EXPECT_EQ(d.places(), (std::vector<std::string>{"drop0", "drop1", "drop2"}));
  d.click_over("exercise/againBtn");
  EXPECT_EQ(d.places(), (std::vector<std::string>{"home", "home", "home"}));
  EXPECT_EQ(d.free(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(d.ex().tries(), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(d.segments(i).empty());
    EXPECT_TRUE(d.item(i).mouse_enabled());
  }
  d.onto(0, 0);
  EXPECT_TRUE(d.active("checkBtn"));
}

TEST(MatchExercise, TheKindWithoutLinesNeverRevealsTheAnswers) {
  Match d("match_plain");
  for (int n = 0; n < 5; ++n) {
    // The two items are swapped, so both are wrong and go home at each check, ready for the same
    // drags on the next turn.
    d.onto(0, 1);
    d.onto(1, 0);
    d.check();
    EXPECT_EQ(d.places(), (std::vector<std::string>{"home", "home", "home"})) << "check " << n + 1;
  }
  // Five wrong checks on top of the starting 1.
  EXPECT_EQ(d.ex().tries(), 6);
  EXPECT_TRUE(d.active("checkBtn"));
  EXPECT_FALSE(d.active("againBtn"));
  d.onto(0, 0);
  EXPECT_EQ(d.place(0), "drop0") << "the items still take presses";
}

TEST(MatchExercise, ARightCheckKeepsEveryLineOnShow) {
  Match d("match_lines");
  for (int i = 0; i < 3; ++i) {
    d.onto(i, i);
    // Draws this item's line to its target before the next press hands the redraw to another item.
    d.tick();
  }
  d.check();
  ASSERT_NE(d.overlay("Good"), nullptr);
  EXPECT_TRUE(d.ex().redraw_on()) << "only a wrong check switches the redraw off";
  // The redraw still follows item 2, the last one pressed. Ticking on shows that its line stays a
  // single segment instead of gaining one per tick, and that the other lines are left alone.
  d.tick(2);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(d.segments(i).size(), 1u) << i;
    EXPECT_DOUBLE_EQ(d.segments(i)[0].from.x, 60);
    EXPECT_DOUBLE_EQ(d.segments(i)[0].to.x, d.target(i).x());
    EXPECT_DOUBLE_EQ(d.segments(i)[0].to.y, d.target(i).y());
    EXPECT_FALSE(d.item(i).mouse_enabled());
  }
}

TEST(MatchExercise, OverlaysGoWhereTheClipSays) {
  struct Case {
    const char* movie;
    double x, y;
  };
  // The first two movies give the place belonging to their kind, with and without lines; the third
  // shows that a clip can name its own place, 5,-7.
  for (auto c : {Case{"match_lines", -14.85, -15.95}, Case{"match_plain", -15, -16}, Case{"match_placed_overlay", 5, -7}}) {
    Match d(c.movie);
    d.onto(0, 1);
    d.check();
    ASSERT_NE(d.overlay("Wrong"), nullptr) << c.movie;
    EXPECT_DOUBLE_EQ(d.overlay("Wrong")->x(), c.x) << c.movie;
    EXPECT_DOUBLE_EQ(d.overlay("Wrong")->y(), c.y) << c.movie;
  }
}

TEST(MatchExercise, AClipLackingWhatItNeedsIsLoggedAndNotSetUp) {
  struct Case {
    const char* movie;
    const char* logged;
  };
  // Two separate reasons to refuse: a needed child is absent, or the line layers would have to go
  // in at an index beyond the clip's children.
  for (auto c : {Case{"match_missing", "missing children drop2, againBtn; the exercise is not set up"},
                 Case{"match_short", "linePosition 40 lies above its 9 children"}}) {
    Match d(c.movie);
    EXPECT_TRUE(d.log_contains(c.logged)) << c.movie;
    EXPECT_TRUE(d.log_contains(std::string(c.movie) + ".movie")) << c.movie;
    EXPECT_FALSE(d.ex().ready());
    media::Clip& item = d.item(0);
    double x = item.x();
    // An item of an exercise that isn't set up may not take the mouse, so the drag is made at its
    // spot instead of through a helper that insists on being taken.
    d.drag_over(Match::drag(0), 300, 0);
    EXPECT_DOUBLE_EQ(item.x(), x) << c.movie << ": nothing follows the pointer";
    EXPECT_EQ(d.stage().dragged(), nullptr);
    EXPECT_FALSE(d.active("checkBtn"));
  }
}

// The overlays' place is read by the declaration: a value that is no number gives way to the
// declared default, which hangs on `lines`, with a line naming the setting.
TEST(MatchExercise, AnOverlayPlaceThatIsNoNumberTakesTheDefaultOfItsKind) {
  struct Case {
    const char* settings;
    double x, y;
    const char* logged;
  };
  // A bad value affects only its own setting. In the first case X falls back to -14.85 while Y has
  // the default of the kind with lines. In the third, "yes" is read as no lines, which gives Y
  // -16, and the valid X of 5 is kept.
  for (const Case& c :
       {Case{R"({"pairs": 3, "lines": true, "linePosition": 4, "overlayX": "far"})", -14.85, -15.95,
             "setting overlayX is not a number; using -14.85"},
        Case{R"({"pairs": 3, "lines": false, "overlayY": true})", -15, -16, "setting overlayY is not a number; using -16"},
        Case{R"({"pairs": 3, "lines": "yes", "overlayX": 5})", 5, -16, "setting lines is not true or false"}}) {
    SCOPED_TRACE(c.settings);
    exercise_test::SettingsFixture fixture("match_lines", c.settings);
    ExerciseDriver d(fixture);
    // A wrong match, so the check brings up the try-again overlay whose place is measured.
    ASSERT_TRUE(d.drag_onto("exercise/drag0", "exercise/drop1"));
    d.click_over("exercise/checkBtn");
    ASSERT_NE(d.overlay("Wrong"), nullptr);
    EXPECT_DOUBLE_EQ(d.overlay("Wrong")->x(), c.x);
    EXPECT_DOUBLE_EQ(d.overlay("Wrong")->y(), c.y);
    EXPECT_TRUE(d.log_contains(c.logged));
  }
}

// Values no page has (past 99 pairs, a line place past 100000, either far past int) are told and
// read as the declared default: no pairs leaves the exercise not set up and still, a line place
// of 0 lays the lines under every child and the exercise plays.
TEST(MatchExercise, ACountOrLinePlacePastItsRangeIsToldAndReadAsTheDefault) {
  struct Case {
    const char* settings;
    const char* logged;
    bool ready;
  };
  // The values past int are written as 1e12 and must be reported as the number given, not as a
  // wrapped or cut-off one. Just past the limit, 100 and 100001 show that 99 and 100000 are the
  // last values allowed.
  for (const Case& c : {
           Case{R"({"pairs": 100, "lines": true, "linePosition": 4})",
                "setting pairs 100 is out of range 1 to 99; using 0", false},
           Case{R"({"pairs": 1e12, "lines": true, "linePosition": 4})",
                "setting pairs 1e+12 is out of range 1 to 99; using 0", false},
           Case{R"({"pairs": 3, "lines": true, "linePosition": 100001})",
                "setting linePosition 100001 is out of range 0 to 100000; using 0", true},
           Case{R"({"pairs": 3, "lines": true, "linePosition": 1e12})",
                "setting linePosition 1e+12 is out of range 0 to 100000; using 0", true},
       }) {
    SCOPED_TRACE(c.settings);
    exercise_test::SettingsFixture fixture("match_lines", c.settings);
    Match d(fixture);
    EXPECT_TRUE(d.log_contains(c.logged));
    EXPECT_EQ(d.ex().ready(), c.ready);
    if (!c.ready) {
      // The refused count leads to a second line in the log: the first tells of the setting and
      // its default of 0, this one of what that means for the exercise.
      EXPECT_TRUE(d.log_contains("pairs setting is missing or outside its range; the exercise is not set up"));
      const double x = d.item(0).x();
      d.drag_over(Match::drag(0), 300, 0);
      EXPECT_DOUBLE_EQ(d.item(0).x(), x) << "nothing follows the pointer";
      EXPECT_FALSE(d.active("checkBtn"));
      continue;
    }
    // With a line place of 0 the exercise has to be playable to a win, so every item is put on its
    // own target.
    for (int i = 0; i < 3; ++i) d.onto(i, i);
    d.click_over("exercise/checkBtn");
    EXPECT_NE(d.overlay("Good"), nullptr);
  }
}

}  // namespace

