/*
 * Moves clips through the frames of the "timeline" movie and checks their children, their
 * properties and the order in which entry code runs. The entry code reports to entries() as name
 * and frame, such as "anim:2"; opening the movie already adds some, so tests that look at a later
 * move clear the list first. show_frame and show_label take effect at once, while play_from only
 * sets a clip going and each tick then moves it on by a frame.
 */
#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "media/stage.hpp"

using namespace core_test;

TEST(Timeline, NewChildrenBuildTheirFirstFrameBeforeTheParentEntryRuns) {
  CoreDriver d;
  ASSERT_NE(d.open("timeline"), nullptr);
  // Boxes of Anim's frame 1 first (in stacking order), then Anim itself, then the root.
  std::vector<std::string> expected{"always:1", "first:1", "moving:1", "anim:1", "root:1"};
  EXPECT_EQ(entries(), expected);
}

TEST(Timeline, MovingToAFrameKeepsContinuingChildrenAndRebuildsNewOnes) {
  CoreDriver d;
  d.open("timeline");
  media::Clip* anim = d.find("anim");
  ASSERT_NE(anim, nullptr);
  // Holding the clip keeps its address from being reused, so a rebuilt clip could not pass for the
  // old one in the comparison below.
  auto always = anim->child_ptr("always");
  auto code_child = d.stage().create_clip();
  code_child->set_name("added");
  anim->add_child(code_child);
  entries().clear();

  anim->show_frame(2);
  EXPECT_EQ(anim->child_ptr("always"), always) << "a placement on both frames stays the same clip";
  EXPECT_EQ(anim->child("first"), nullptr) << "a placement of frame 1 only goes";
  ASSERT_NE(anim->child("second"), nullptr);
  EXPECT_EQ(anim->child("added"), code_child.get()) << "children added by code stay";
  // "always" and "moving" carry on from frame 1 and don't enter again; only the new child and then
  // the clip that moved do.
  EXPECT_EQ(entries(), (std::vector<std::string>{"second:1", "anim:2"}));
  // The new timeline child lies below the one code added on top.
  EXPECT_LT(anim->index_of(anim->child("second")), anim->index_of(code_child.get()));

  anim->show_frame(1);
  EXPECT_NE(anim->child("first"), nullptr) << "shown again, frame 1's child is built afresh";
  EXPECT_EQ(anim->child("second"), nullptr);
}

TEST(Timeline, ANewPlacementGoesAboveTheHighestOfLowerIndexEvenWhereCodeMovedOne) {
  CoreDriver d;
  d.open("timeline");
  media::Clip* anim = d.find("anim");
  auto code_child = d.stage().create_clip();
  code_child->set_name("added");
  anim->add_child(code_child);
  // Code lifts the lowest placement above its own child.
  anim->add_child(anim->child_ptr("always"));

  anim->show_frame(2);
  const auto names = [&] {
    std::vector<std::string> out;
    for (const auto& c : anim->children()) out.push_back(c->name());
    return out;
  };
  // The order was always, first, moving, added; lifting "always" made it first, moving, added,
  // always. On frame 2 "first" goes, and "second" lands above "always", the lower placement that
  // now stands highest.
  EXPECT_EQ(names(), (std::vector<std::string>{"moving", "added", "always", "second"}));
}

TEST(Timeline, FrameNumbersAreClampedAndLabelsFound) {
  CoreDriver d;
  d.open("timeline");
  media::Clip* anim = d.find("anim");
  anim->show_frame(99);
  // The clip has frames 1 to 3, so 99 ends on 3 and -4 on 1. An unknown label is refused instead
  // and leaves the frame as it was.
  EXPECT_EQ(anim->current_frame(), 3);
  anim->show_frame(-4);
  EXPECT_EQ(anim->current_frame(), 1);
  EXPECT_TRUE(anim->show_label("middle"));
  EXPECT_EQ(anim->current_frame(), 2);
  EXPECT_FALSE(anim->show_label("nowhere"));
  EXPECT_EQ(anim->current_frame(), 2);
}

TEST(Timeline, KeyedPropertiesAreInterpolatedAndCodeChangesOfStillPlacementsKept) {
  CoreDriver d;
  d.open("timeline");
  media::Clip* anim = d.find("anim");
  anim->child("always")->set_x(77);
  anim->show_frame(2);
  EXPECT_DOUBLE_EQ(anim->child("moving")->x(), 50);
  EXPECT_DOUBLE_EQ(anim->child("moving")->alpha(), 0.75);
  EXPECT_DOUBLE_EQ(anim->child("always")->x(), 77);
  anim->show_frame(3);
  EXPECT_DOUBLE_EQ(anim->child("moving")->x(), 100);
}

TEST(Timeline, PlayingAdvancesOneFramePerTickStopsOnStopFramesAndLoops) {
  CoreDriver d;
  d.open("timeline");
  media::Clip* looper = d.find("looper");
  looper->play_from(1);
  d.tick();
  EXPECT_EQ(looper->current_frame(), 2);
  d.tick();
  EXPECT_EQ(looper->current_frame(), 3);
  EXPECT_FALSE(looper->playing()) << "frame 3 is a stop frame";
  d.tick();
  EXPECT_EQ(looper->current_frame(), 3);
  // Starting on 4 gets past the stop on frame 3. As 4 is the last frame, one tick is enough to
  // wrap.
  looper->play_from(4);
  d.tick();
  EXPECT_EQ(looper->current_frame(), 1) << "past the last frame a looping clip starts over";

  auto movie = looper->movie();
  auto once = d.stage().instantiate(movie, "Once");
  d.stage().root().add_child(once);
  once->play_from(2);
  // One tick takes this clip from 2 to 3, and the other four must not move it. They also bring the
  // looper from 1 to its stop on 3, so nothing on the stage is left playing.
  d.tick(5);
  EXPECT_EQ(once->current_frame(), 3);
  EXPECT_FALSE(once->playing());
  EXPECT_FALSE(d.stage().animating());
}

TEST(Timeline, EntryRunsBeforeTheMovingCodeGoesOn) {
  CoreDriver d;
  d.open("timeline");
  entries().clear();
  d.find("anim")->show_frame(3);
  entries().push_back("after");
  EXPECT_EQ(entries(), (std::vector<std::string>{"anim:3", "after"}));
}

namespace {
// Stops its clip on entering frame 2, as an exercise's set-up stays on its frame.
class StopsOnTwo : public media::Behaviour {
 public:
  void enter_frame(int frame) override {
    if (frame == 2) clip().stop();
  }
};
}  // namespace

TEST(Timeline, AnEntryThatStopsTheClipKeepsItStoppedWhenPlayedFromThatFrame) {
  CoreDriver d;
  d.classes().add<StopsOnTwo>("StopsOnTwo");
  d.open("timeline");
  auto movie = d.find("looper")->movie();
  // A copy is changed, so the movie's own symbol stays as loaded. Without stop frames, only the
  // behaviour can halt the clip.
  media::Symbol symbol = *movie->symbol("Looper");
  symbol.class_name = "StopsOnTwo";
  symbol.stops.clear();
  auto clip = d.stage().make_clip(movie, symbol);
  d.stage().root().add_child(clip);
  // Entering frame 2 calls stop() in the middle of play_from, and play_from must not set the clip
  // playing again afterwards.
  clip->play_from(2);
  EXPECT_FALSE(clip->playing());
  clip->play_from(1);
  d.tick();
  EXPECT_EQ(clip->current_frame(), 2);
  d.tick();
  EXPECT_EQ(clip->current_frame(), 2) << "the entry of frame 2 stopped the clip";
}
