// A handler whose owner is gone is never called: a behaviour's handlers left on a clip or a
// loader slot that outlives it are dropped with it, whatever the event.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core_fixture.hpp"
#include "media/loader_slot.hpp"
#include "media/stage.hpp"

using media::MouseEvent;
using media::MouseEventType;
using namespace core_test;

namespace {

// Listens to a button and a slot that are not its own, counting the calls by event.
class Listener : public media::Behaviour {
 public:
  void listen(media::Clip& button, media::LoaderSlot& slot, std::map<std::string, int>& calls) const {
    button.on(MouseEventType::Click, key("count_click"), [&calls](const MouseEvent&) { ++calls["click"]; });
    button.add_frame_callback(key("count_frame"), [&calls] { ++calls["frame"]; });
    slot.on_progress(key("count_progress"), [&calls](std::uint64_t, std::uint64_t) { ++calls["progress"]; });
    slot.on_complete(key("count_complete"), [&calls] { ++calls["complete"]; });
    slot.on_failure(key("count_failure"), [&calls] { ++calls["failure"]; });
  }
};

// The "buttons" movie, a loader slot beside it, and a listener on a clip of its own that is
// in no tree, so that dropping the last pointer to it frees it there and then.
struct Owned : CoreDriver {
  std::shared_ptr<media::LoaderSlot> slot = stage().create_loader_slot("");
  std::shared_ptr<media::Clip> owner = stage().create_clip();
  std::map<std::string, int> calls;

  Owned() {
    open("buttons");
    stage().root().add_child(slot);
    owner->set_behaviour(std::make_unique<Listener>());
    owner->behaviour_as<Listener>()->listen(button(), *slot, calls);
  }
  media::Clip& button() { return *find("panel/button"); }
  // Every event the listener listens to, once each.
  void fire_everything() {
    click_at({130, 130});
    tick();
    slot->load("timeline");
    settle();
    slot->load("no_such_movie");
    settle();
  }
};

}  // namespace

TEST(HandlerOwners, ALiveOwnerHearsEveryEvent) {
  Owned d;
  d.fire_everything();
  for (const char* event : {"click", "frame", "progress", "complete", "failure"})
    EXPECT_GT(d.calls[event], 0) << event;
}

TEST(HandlerOwners, AnOwnerFreedBeforeTheEventsIsNeverCalledAndItsHandlersAreGone) {
  Owned d;
  d.owner.reset();
  d.fire_everything();
  EXPECT_TRUE(d.calls.empty()) << "a handler of a freed owner ran: " << d.calls.begin()->first;
  EXPECT_EQ(d.button().handler_count(MouseEventType::Click), 0u);
  EXPECT_FALSE(d.button().has_any_frame_callback());
  EXPECT_EQ(d.slot->complete_handler_count(), 0u);
  EXPECT_FALSE(d.slot->progress_listened()) << "a freed owner's progress handler holds the slot's loads back";
}

TEST(HandlerOwners, AnOwnerFreedByAnEarlierHandlerOfTheSameClickIsNotCalled) {
  Owned d;
  // Attached after the listener's, but put first in its place: it runs before the listener's.
  d.button().off(MouseEventType::Click, media::HandlerKey(d.owner->behaviour(), "count_click"));
  const int kFirst = 0;
  d.button().on(MouseEventType::Click, media::HandlerKey(&kFirst, "free_the_listener"),
                [&d](const MouseEvent&) { d.owner.reset(); });
  d.owner->behaviour_as<Listener>()->listen(d.button(), *d.slot, d.calls);
  d.click_at({130, 130});
  EXPECT_EQ(d.owner, nullptr);
  EXPECT_EQ(d.calls.count("click"), 0u);
}
