// The second press of a double click whose first press changed the screen is dropped, with its
// release; every press that stays on one screen acts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.hpp"
#include "media/loader_slot.hpp"
#include "media/stage.hpp"

using media::MouseEvent;
using media::MouseEventType;
using media::Point;
using namespace core_test;

namespace {
// Only the address matters: it is the owner half of every handler key here, so handlers of one
// event on one clip are told apart by their `op` alone.
const int kOwner = 0;
media::HandlerKey key(const char* op) { return {&kOwner, op}; }

// "buttons" is screen A: its "panel/button" sits at stage (110, 110) to (160, 160). A slot in it
// at (105, 105) shows screen B ("sub/screen") over the button: B's ellipse spans (105, 105) to
// (205, 165). Another slot, far off, shows B beside everything.
struct Screens : CoreDriver {
  // Filled by the constructor and not owned here, unlike the two slots, which the fixture holds on
  // to so that tests can load into them at any time.
  media::Clip* a = nullptr;
  std::shared_ptr<media::LoaderSlot> over, beside;
  std::vector<std::string> presses;
  const Point on_button{130, 130};

  // The slots are added after the movie is open, which puts `over` above the panel and its button.
  // Once B is loaded there, a press at `on_button` meets B's face first.
  Screens() {
    a = open("buttons");
    over = stage().create_loader_slot("");
    over->set_position(105, 105);
    a->add_child(over);
    beside = stage().create_loader_slot("");
    beside->set_position(600, 600);
    a->add_child(beside);
    // B's presses bubble through A's root as well: A's are heard on the panel.
    find("panel")->on(MouseEventType::Press, key("a"),
                      [this](const MouseEvent& e) { presses.push_back("A " + e.target->name()); });
  }
  media::Clip& button() { return *find("panel/button"); }
  // Shows B wherever it has been loaded, and hears its presses.
  void settle_and_hear_b() {
    // A slot has no content until its load has settled, so listeners can't be attached earlier. An
    // empty slot is skipped. Calling this again is harmless, because a second handler with the
    // same key is not added and each press is still recorded once.
    settle();
    for (auto* slot : {over.get(), beside.get()})
      if (slot->content())
        slot->content()->on(MouseEventType::Press, key("b"),
                            [this](const MouseEvent& e) { presses.push_back("B " + e.target->name()); });
  }
  void show_b(media::LoaderSlot& slot) {
    slot.load("sub/screen");
    settle_and_hear_b();
  }
  // Only what the second click reaches is left in `presses`. The first click's load is settled and
  // B's listeners attached before the second click, and the record is cleared between the two.
  // With 0 seconds the clock is not advanced by hand.
  void double_click(Point first, double seconds_between, Point second) {
    click_at(first);
    settle_and_hear_b();
    if (seconds_between > 0) advance(seconds_between);
    presses.clear();
    click_at(second);
  }
};

enum class FirstClick { OpensOver, OpensBeside, ChangesNothing };

TEST(DoubleClick, TheSecondPressActsUnlessItCameSoonAndNearOnTheScreenTheFirstOpened) {
  struct Case {
    const char* what;
    FirstClick first;
    double seconds_between;
    Point offset;
    std::vector<std::string> second_reaches;
  };
  // The cases bracket both limits: a press 0.45 s later is dropped and one 0.55 s later acts,
  // while an offset of (30, 10), about 31.6 px, is dropped and one of 40 px acts. All offsets stay
  // inside B's ellipse, so an empty list means a dropped press, not a missed target.
  const std::vector<Case> cases = {
      {"at once, in place", FirstClick::OpensOver, 0, {0, 0}, {}},
      {"0.3 s later", FirstClick::OpensOver, 0.3, {0, 0}, {}},
      {"0.45 s later, 22 px off", FirstClick::OpensOver, 0.45, {20, 10}, {}},
      {"30 px off", FirstClick::OpensOver, 0, {30, 10}, {}},
      {"after the double-click time", FirstClick::OpensOver, 0.55, {0, 0}, {"B face"}},
      {"40 px off", FirstClick::OpensOver, 0, {40, 0}, {"B face"}},
      {"a control pressed again whose screen opens elsewhere", FirstClick::OpensBeside, 0, {0, 0}, {"A face"}},
      {"a control that changes no screen", FirstClick::ChangesNothing, 0, {0, 0}, {"A face"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new stage, so neither the clock nor an earlier press carries over.
    Screens d;
    d.button().on(MouseEventType::Click, key("open"), [&d, &c](const MouseEvent&) {
      if (c.first == FirstClick::OpensOver) d.over->load("sub/screen");
      if (c.first == FirstClick::OpensBeside) d.beside->load("sub/screen");
    });
    d.double_click(d.on_button, c.seconds_between, {d.on_button.x + c.offset.x, d.on_button.y + c.offset.y});
    EXPECT_EQ(d.presses, c.second_reaches);
  }
}

// The reverse of opening: B is shown by code, and the first click closes it. The second press
// comes 0.2 s later, when A's button is uncovered under the pointer, and must not reach it.
TEST(DoubleClick, APressThatTakesItsOwnScreenAwayCountsAsChangingTheScreen) {
  Screens d;
  d.show_b(*d.over);
  d.over->content()->on(MouseEventType::Click, key("close"), [&d](const MouseEvent&) { d.over->unload_and_stop(); });
  d.double_click(d.on_button, 0.2, d.on_button);
  EXPECT_TRUE(d.presses.empty()) << "the button under B heard the second press";
  EXPECT_EQ(d.over->content(), nullptr);
}

// The first click has no handler to change anything, and B appears only through the later load.
// The press that follows at once therefore belongs to B: a new screen alone is not enough, the
// press itself must have opened it.
TEST(DoubleClick, AScreenOpenedByCodeBetweenTwoPressesDropsNothing) {
  Screens d;
  d.click_at(d.on_button);
  d.show_b(*d.over);
  d.presses.clear();
  d.click_at(d.on_button);
  EXPECT_EQ(d.presses, (std::vector<std::string>{"B face"}));
}

TEST(DoubleClick, ADroppedPressTakesItsReleaseAndClickWithItAndATripleClickActsOnce) {
  Screens d;
  int opened = 0;
  d.button().on(MouseEventType::Click, key("open"), [&](const MouseEvent&) {
    ++opened;
    d.over->load("sub/screen");
  });
  // B's presses are not recorded in this test, so `presses` can only show A hearing something
  // beneath B. `heard` collects B's releases and clicks and the stage's releases.
  std::vector<std::string> heard;
  media::Clip* b = nullptr;
  d.click_at(d.on_button);
  d.settle();
  d.presses.clear();
  b = d.over->content();
  ASSERT_NE(b, nullptr);
  for (auto type : {MouseEventType::Release, MouseEventType::Click})
    b->on(type, key(type == MouseEventType::Release ? "r" : "c"),
          [&heard](const MouseEvent& e) { heard.push_back("B " + e.target->name()); });
  d.stage().on_release(*b, key("stage"), [&heard](const MouseEvent&) { heard.push_back("stage release"); });

  d.advance(0.2);
  d.click_at(d.on_button);
  d.advance(0.2);
  // This third press comes 0.4 s after the one that opened B and 10 px away, and it is dropped
  // like the second.
  d.click_at({d.on_button.x + 10, d.on_button.y});
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(d.presses.empty());
  EXPECT_EQ(opened, 1);

  // A press well after the last one is the child's own again.
  d.advance(0.6);
  d.click_at(d.on_button);
  // One accepted click gives three entries in a fixed order: B's release, the stage's release,
  // then B's click.
  EXPECT_EQ(heard, (std::vector<std::string>{"B face", "stage release", "B face"}));
}

TEST(DoubleClick, TheClockRunsUntilTheDoubleClickTimeIsOverAndThenTheStageRestsAgain) {
  Screens d;
  d.button().on(MouseEventType::Click, key("open"), [&d](const MouseEvent&) { d.over->load("sub/screen"); });
  ASSERT_FALSE(d.stage().animating());
  d.click_at(d.on_button);
  d.settle();
  EXPECT_TRUE(d.stage().animating()) << "the host must tick so the clock sees the next press's time";
  int ticks = 0;
  // The cap of 100 ends the loop if the stage never rests, and the check after it then fails.
  // Thirteen ticks at 24 a second are about 0.54 s.
  while (d.stage().animating() && ticks < 100) {
    d.tick();
    ++ticks;
  }
  EXPECT_FALSE(d.stage().animating());
  EXPECT_LE(ticks, 13) << "no longer than the double-click time at 24 frames a second";
}

}  // namespace
