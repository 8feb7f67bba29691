/*
 * Drives the stage with simulated presses, moves and releases on the "buttons" movie and checks
 * which clips hear them. An event starts at the innermost clip under the pointer and bubbles to
 * its parents, while stage release listeners hear a release wherever it lands. Handlers are kept
 * per clip and event type under a key, which is what removal and repeated attachment go by. Each
 * test opens its own driver, so positions, flags and handlers start afresh.
 */
#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "media/stage.hpp"

using media::MouseEvent;
using media::MouseEventType;
using namespace core_test;

namespace {
struct Buttons : CoreDriver {
  Buttons() { open("buttons"); }
  // The path must name a clip in the open movie, since the result is dereferenced unchecked.
  media::Clip& clip(const char* path) { return *find(path); }
  // "panel/button" sits at stage (110, 110) to (160, 160); "cover" at (0, 300) to (50, 350).
};
const int kOwner = 0;
media::HandlerKey key(const char* op) { return {&kOwner, op}; }
}  // namespace

// The target stays `face`, the innermost clip, while the current target changes as the event
// climbs. The release finishes bubbling before the click begins.
TEST(Events, PressReleaseAndClickBubbleWithTheirCurrentTarget) {
  Buttons d;
  std::vector<std::string> seen;
  // `seen` is captured by reference and must outlive the handlers, while the label pointer is
  // copied into each one.
  auto record = [&](const char* what) {
    return [&seen, what](const MouseEvent& e) {
      seen.push_back(std::string(what) + " " + e.current_target->name() + " of " + e.target->name());
    };
  };
  d.clip("panel/button").on(MouseEventType::Click, key("a"), record("click"));
  d.clip("panel").on(MouseEventType::Click, key("b"), record("click"));
  d.clip("panel").on(MouseEventType::Press, key("c"), record("press"));
  d.clip("panel").on(MouseEventType::Release, key("d"), record("release"));
  d.click_at({130, 130});
  EXPECT_EQ(seen, (std::vector<std::string>{"press panel of face", "release panel of face", "click button of face",
                                            "click panel of face"}));
}

// The first handler wins: had the second replaced it, the count would be 100, and with both it
// would be 101. Removal needs both the key and the event type to match, so "count" under Press
// leaves the Click handler alone.
TEST(Events, AttachingTwiceKeepsOneAndRemovingAMissingOneDoesNothing) {
  Buttons d;
  int clicks = 0;
  auto& b = d.clip("panel/button");
  b.on(MouseEventType::Click, key("count"), [&](const MouseEvent&) { ++clicks; });
  b.on(MouseEventType::Click, key("count"), [&](const MouseEvent&) { clicks += 100; });
  b.off(MouseEventType::Click, key("never attached"));
  b.off(MouseEventType::Press, key("count"));
  EXPECT_EQ(b.handler_count(MouseEventType::Click), 1u);
  d.click_at({130, 130});
  EXPECT_EQ(clicks, 1);
}

// A handler removed during dispatch no longer runs in it, and one added waits for the next event.
// On the second click "first" attaches "third" again under the same key, and it still runs once.
TEST(Events, HandlersChangedDuringDispatchSeeNoHalfChangedList) {
  Buttons d;
  auto& b = d.clip("panel/button");
  std::vector<std::string> seen;
  b.on(MouseEventType::Click, key("first"), [&](const MouseEvent&) {
    seen.push_back("first");
    b.off(MouseEventType::Click, key("second"));
    b.on(MouseEventType::Click, key("third"), [&](const MouseEvent&) { seen.push_back("third"); });
  });
  b.on(MouseEventType::Click, key("second"), [&](const MouseEvent&) { seen.push_back("second"); });
  d.click_at({130, 130});
  EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
  d.click_at({130, 130});
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "first", "third"}));
}

// A release goes to the clip under the pointer, not to the one pressed. The button therefore
// misses the first release over "other", yet hears the second although that press began elsewhere.
// Neither pair makes a click.
TEST(Events, ClickNeedsPressAndReleaseOnTheSameTarget) {
  Buttons d;
  int clicks = 0, releases = 0;
  d.clip("panel/button").on(MouseEventType::Click, key("c"), [&](const MouseEvent&) { ++clicks; });
  d.clip("panel/button").on(MouseEventType::Release, key("r"), [&](const MouseEvent&) { ++releases; });
  d.press_at({130, 130});
  d.release_at({230, 130});  // over "other"
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(releases, 0);
  d.press_at({230, 130});
  d.release_at({130, 130});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(releases, 1);
}

TEST(Events, TargetRulesForWholeClipsAndClipsThatIgnoreTheMouse) {
  Buttons d;
  EXPECT_EQ(d.stage().target_at({130, 130})->name(), "face");
  d.clip("panel").set_mouse_children(false);
  EXPECT_EQ(d.stage().target_at({130, 130})->name(), "panel") << "a clip taking clicks as a whole";
  d.clip("panel").set_mouse_enabled(false);
  EXPECT_EQ(d.stage().target_at({130, 130})->name(), "back") << "the click goes to what lies below";
  // Enabled again first, so that the next result comes from visibility alone.
  d.clip("panel").set_mouse_enabled(true);
  d.clip("panel").set_visible(false);
  EXPECT_EQ(d.stage().target_at({130, 130})->name(), "back");
  EXPECT_EQ(d.stage().target_at({500, 500}), nullptr);
}

// The move from (130, 130) to (140, 140) stays inside the button and must not send a second
// roll-over.
TEST(Events, RollOverAndOutFollowThePointerAndTheHandCursorButtonMode) {
  Buttons d;
  std::vector<std::string> seen;
  auto& b = d.clip("panel/button");
  b.set_button_mode(true);
  b.on(MouseEventType::RollOver, key("over"), [&](const MouseEvent&) { seen.push_back("over"); });
  b.on(MouseEventType::RollOut, key("out"), [&](const MouseEvent&) { seen.push_back("out"); });
  d.move_to({130, 130});
  EXPECT_TRUE(d.stage().hand_cursor());
  d.move_to({140, 140});
  d.move_to({10, 10});
  EXPECT_FALSE(d.stage().hand_cursor());
  EXPECT_EQ(seen, (std::vector<std::string>{"over", "out"}));
}

// The drag keeps the distance between the press point and the button's origin. Vertically that is
// 15, so the local y becomes 625 - 100 - 15 = 510.
TEST(Events, StageReleaseEndsADragThatKeepsItsOffsetAndStackingPlace) {
  Buttons d;
  auto& panel = d.clip("panel");
  auto& b = d.clip("panel/button");
  int index = panel.index_of(&b);
  int releases = 0;
  b.on(MouseEventType::Press, key("drag"), [&](const MouseEvent&) { d.stage().start_drag(b); });
  d.stage().on_release(b, key("drop"), [&](const MouseEvent&) {
    ++releases;
    d.stage().stop_drag();
  });
  d.press_at({120, 125});        // 10, 15 into the button
  d.move_to({520, 625});         // far outside everything: no bounds
  EXPECT_DOUBLE_EQ(b.x(), 410);  // button's local x = 520 - 100 (panel) - 10 (offset)
  EXPECT_DOUBLE_EQ(b.y(), 510);
  EXPECT_EQ(panel.index_of(&b), index);
  d.release_at({520, 625});
  EXPECT_EQ(releases, 1);
  d.move_to({0, 0});
  EXPECT_DOUBLE_EQ(b.x(), 410) << "the drag ended at the release";
}

TEST(Events, AStageReleaseListenerEndsWithItsOwner) {
  Buttons d;
  int releases = 0;
  {
    // The clip is never placed on the stage: owning the listener is its only role. The test's
    // pointer to it goes at the closing brace, and the same click must then leave the count at 1.
    auto owner_clip = d.stage().create_clip();
    d.stage().on_release(*owner_clip, key("drop"), [&](const MouseEvent&) { ++releases; });
    d.click_at({5, 5});
    EXPECT_EQ(releases, 1);
  }
  d.click_at({5, 5});
  EXPECT_EQ(releases, 1);
}

TEST(Events, HitTestComparesStageBoxes) {
  Buttons d;
  auto& b = d.clip("panel/button");
  auto& other = d.clip("panel/other");
  EXPECT_FALSE(b.hit_test(other));
  // The value is local to the panel at 100, hence 180 on the stage. Before the move the boxes lie
  // apart, 110 to 160 against 200 to 250; afterwards they share 200 to 230.
  b.set_x(80);  // now 180..230 on the stage against other's 200..250
  EXPECT_TRUE(b.hit_test(other));
  EXPECT_TRUE(d.clip("back").hit_test(b));
}
