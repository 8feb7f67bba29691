/*
 * Checks the values a tween engine writes to clips and the order in which completions run. Time
 * moves only when a test calls step with a number of seconds, so each expected value can be worked
 * out by hand. Tweens and delays report their completion by adding a text to `heard`, which
 * therefore shows both what completed and in which order; an ending that adds nothing there was
 * silent. Lines the engine logs are collected in log_lines.
 */
#include <gtest/gtest.h>

#include "media/clip.hpp"
#include "media/log.hpp"
#include "media/testing/driver.hpp"
#include "media/tween_engine.hpp"

using media::TweenProperty;
using media::TweenRequest;

namespace {

// Clips from a real stage, and a tween engine of the test's own that it steps by hand.
struct Tweens : ::testing::Test {
  media::testing::Driver driver{std::string(COURSE_FIXTURES) + "/media"};
  media::Log log;
  std::vector<std::string> log_lines;
  media::TweenEngine tweens{&log};
  std::vector<std::string> heard;

  Tweens() {
    // The text is copied into a string, since a string_view need not stay valid after the call.
    log.set_sink([this](std::string_view l) { log_lines.emplace_back(l); });
  }
  std::shared_ptr<media::Clip> clip() { return driver.stage().create_clip(); }
  std::function<void()> note(std::string what) {
    return [this, what] { heard.push_back(what); };
  }
  TweenRequest tween_of(std::vector<std::pair<TweenProperty, double>> to, double seconds, std::string what = "",
                 std::string easing = "linear") {
    TweenRequest s;
    s.to = std::move(to);
    s.seconds = seconds;
    s.easing = std::move(easing);
    // With no text the request has no completion callback at all, so such tweens also cover that
    // case.
    if (!what.empty()) s.on_complete = note(what);
    return s;
  }
};

}  // namespace

TEST_F(Tweens, ValuesMoveAlongTheCurveAndEndExactlyWithOneCompletion) {
  auto c = clip();
  c->set_position(10, 0);
  tweens.add(c, tween_of({{TweenProperty::X, 110}, {TweenProperty::Alpha, 0}, {TweenProperty::ScaleY, 3}}, 2, "done"));
  // Half a second of 2 is a quarter of the way: x is 10 + 100 * 0.25 = 35, alpha falls from 1 to
  // 0.75 and the scale rises from 1 to 1.5.
  tweens.step(0.5);
  EXPECT_DOUBLE_EQ(c->x(), 35) << "from the value the clip had when the tween was added";
  EXPECT_DOUBLE_EQ(c->alpha(), 0.75);
  EXPECT_DOUBLE_EQ(c->scale_y(), 1.5);
  EXPECT_TRUE(heard.empty());
  tweens.step(1.6);
  EXPECT_EQ(c->x(), 110) << "past the end the end values are set exactly";
  EXPECT_EQ(c->alpha(), 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"done"}));
  EXPECT_FALSE(tweens.active());
  tweens.step(1);
  EXPECT_EQ(heard.size(), 1u) << "a completion runs once";

  // An overshooting curve still lands on the end value.
  tweens.add(c, tween_of({{TweenProperty::ScaleX, 2}}, 1, "", "easeOutBack"));
  tweens.step(0.7);
  EXPECT_GT(c->scale_x(), 2);
  tweens.step(0.3);
  EXPECT_EQ(c->scale_x(), 2);
}

TEST_F(Tweens, ANewTweenTakesAPropertyOverFromItsCurrentValue) {
  auto c = clip();
  auto other = clip();
  tweens.add(c, tween_of({{TweenProperty::X, 100}}, 1, "x only"));
  tweens.add(c, tween_of({{TweenProperty::Y, 100}, {TweenProperty::Alpha, 0}}, 1, "y and alpha"));
  tweens.add(other, tween_of({{TweenProperty::X, 100}}, 1, "other clip"));
  tweens.step(0.5);
  ASSERT_DOUBLE_EQ(c->x(), 50);

  // Menu controls do this on every roll-over and roll-out.
  tweens.add(c, tween_of({{TweenProperty::X, 0}, {TweenProperty::Y, 0}}, 1, "back"));
  // Four tweens were added. "back" takes x from the first, which has nothing left, and y from the
  // second, which keeps alpha: 4 - 1 = 3.
  EXPECT_EQ(tweens.count(), 3u) << "the x-only tween lost its one property and ended";
  tweens.step(0.5);
  EXPECT_DOUBLE_EQ(c->x(), 25) << "from 50, where the old tween had it";
  EXPECT_DOUBLE_EQ(c->y(), 25);
  EXPECT_DOUBLE_EQ(c->alpha(), 0) << "alpha stays with the older tween, which now ends";
  EXPECT_DOUBLE_EQ(other->x(), 100) << "another clip's tween of x is not touched";
  EXPECT_EQ(heard, (std::vector<std::string>{"y and alpha", "other clip"}))
      << "a tween that lost only some properties still completes; one that lost all ends silently";
  tweens.step(0.5);
  EXPECT_EQ(c->x(), 0);
  EXPECT_EQ(heard.back(), "back");
}

TEST_F(Tweens, DelaysFireInTimeOrderAndTweensAddedByACompletionStartNextStep) {
  tweens.delay(0.3, note("third"));
  tweens.delay(0.1, note("first"));
  tweens.delay(0.2, note("second"));
  // Due at the same moment as the one before it, so the order of adding decides between them.
  tweens.delay(0.2, note("second, added later"));
  tweens.delay(0, note("zero"));
  tweens.step(0);
  EXPECT_EQ(heard, (std::vector<std::string>{"zero"})) << "no time at all completes on the next step";
  for (int i = 0; i < 3; ++i) tweens.step(0.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"zero", "first", "second", "second, added later", "third"}));

  auto c = clip();
  heard.clear();
  tweens.delay(0.1, [&] {
    heard.push_back("chained");
    // Added while a step is running, this tween waits for the next step even though it takes no
    // time. Completions that chain such tweens therefore can't keep one step going forever.
    tweens.add(c, tween_of({{TweenProperty::X, 10}}, 0, "follow-up"));
  });
  tweens.step(0.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"chained"}));
  EXPECT_EQ(c->x(), 0) << "not yet";
  tweens.step(0);
  EXPECT_EQ(c->x(), 10) << "now";
  EXPECT_EQ(heard.back(), "follow-up");
}

TEST_F(Tweens, TweensAndDelaysEndQuietlyWithTheirClip) {
  auto gone = clip();
  auto kept = clip();
  tweens.add(gone, tween_of({{TweenProperty::X, 5}}, 1, "tween of a gone clip"));
  tweens.delay(1, note("delay of a gone owner"), gone);
  tweens.delay(1, note("delay of a kept owner"), kept);
  tweens.delay(1, note("delay without owner"));
  // Drops the test's hold on the clip; the engine must not keep it alive. An owner that is gone
  // ends a delay quietly, while a delay that never had an owner still fires.
  gone.reset();
  tweens.step(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"delay of a kept owner", "delay without owner"}));
}

TEST_F(Tweens, KillingASubtreeEndsItsTweensAndDelaysOnly) {
  auto root = clip();
  auto child = clip();
  auto grandchild = clip();
  auto outside = clip();
  root->add_child(child);
  child->add_child(grandchild);
  tweens.add(root, tween_of({{TweenProperty::X, 5}}, 1, "root"));
  tweens.add(grandchild, tween_of({{TweenProperty::X, 5}}, 1, "grandchild"));
  tweens.delay(1, note("child's delay"), child);
  tweens.add(outside, tween_of({{TweenProperty::X, 5}}, 1, "outside"));
  tweens.delay(1, note("no owner"));
  tweens.step(0.5);
  tweens.kill_subtree(*child);
  // Of five entries, the grandchild's tween and the child's delay go. The root lies above the
  // killed clip, so its tween stays.
  EXPECT_EQ(tweens.count(), 3u);
  tweens.step(0.5);
  EXPECT_EQ(heard, (std::vector<std::string>{"root", "outside", "no owner"}));
  EXPECT_DOUBLE_EQ(grandchild->x(), 2.5) << "a killed tween leaves the value where it was";
}

TEST_F(Tweens, AKillInsideACompletionIsSafe) {
  auto root = clip();
  auto child = clip();
  root->add_child(child);
  // This delay and the child's tween are both due in the same step, and the delay was added first.
  // Its callback kills the tween when that is already due, so a completion must not run if its
  // entry was killed earlier in the step.
  tweens.delay(0.1, [&] {
    heard.push_back("killer");
    tweens.kill_subtree(*root);
  });
  tweens.add(child, tween_of({{TweenProperty::Y, 1}}, 0.1, "killed in the same step"));
  tweens.step(0.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"killer"}));
  EXPECT_FALSE(tweens.active());
}

TEST_F(Tweens, AnUnknownEasingRunsLinearAndIsLoggedOnce) {
  auto c = clip();
  // Three different properties are used so that no tween takes over from another. The third easing
  // name differs only in case and is still found, so it is not logged.
  tweens.add(c, tween_of({{TweenProperty::X, 100}}, 1, "", "easeSideways"));
  tweens.add(c, tween_of({{TweenProperty::Y, 100}}, 1, "", "easeSideways"));
  tweens.add(c, tween_of({{TweenProperty::Alpha, 0}}, 1, "", "EASEOUTQUAD"));
  tweens.step(0.25);
  EXPECT_DOUBLE_EQ(c->x(), 25);
  // The quadratic ease-out is t * (2 - t): at 0.25 that is 0.25 * 1.75 = 0.4375, which leaves
  // alpha at 0.5625.
  EXPECT_DOUBLE_EQ(c->alpha(), 1 - 0.25 * 1.75);
  EXPECT_EQ(log_lines, (std::vector<std::string>{"unknown easing easeSideways, using linear"}));
}
