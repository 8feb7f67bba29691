#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "media/loader_slot.hpp"
#include "media/stage.hpp"
#include "media/tween_engine.hpp"

using namespace core_test;

namespace {
const int owner = 0;
media::HandlerKey key(const char* op) { return {&owner, op}; }

struct Slots : CoreDriver {
  std::shared_ptr<media::LoaderSlot> slot = stage().create_loader_slot("");
  std::vector<std::string> events;
  Slots() {
    open("launcher");
    stage().root().add_child(slot);
    slot->on_progress(key("p"), [this](std::uint64_t loaded, std::uint64_t total) {
      events.push_back(std::to_string(loaded) + "/" + std::to_string(total));
    });
    slot->on_complete(key("c"), [this] {
      events.push_back("complete");
      // The loaded movie is built, its frame-1 entries run, by the time completion is heard.
      events.push_back(entries().empty() ? "no entries" : entries().back());
    });
    slot->on_failure(key("f"), [this] { events.push_back("failed"); });
  }
};
}  // namespace

TEST(Loader, ProgressRisesAndCompletionComesAfterTheLastProgress) {
  Slots d;
  d.slot->load("sub/screen");
  EXPECT_TRUE(d.events.empty()) << "nothing arrives until the loader is pumped";
  d.pump_loads();
  ASSERT_EQ(d.events.size(), 1u);
  d.settle();
  ASSERT_GE(d.events.size(), 3u);
  EXPECT_EQ(d.events[d.events.size() - 2], "complete");
  EXPECT_EQ(d.events.back(), "root:1");
  std::uint64_t last = 0, total = 0;
  for (std::size_t i = 0; i + 2 < d.events.size(); ++i) {
    auto slash = d.events[i].find('/');
    std::uint64_t loaded = std::stoull(d.events[i].substr(0, slash));
    total = std::stoull(d.events[i].substr(slash + 1));
    EXPECT_GE(loaded, last);
    last = loaded;
  }
  EXPECT_EQ(last, total) << "the last progress reports everything loaded";
  ASSERT_NE(d.slot->content(), nullptr);
  EXPECT_NE(d.slot->content()->child("inner"), nullptr);
  EXPECT_EQ(d.sound().now_playing(), (std::vector<std::string>{"sub/tune.mp3"})) << "the timeline sound, resolved";
}

TEST(Loader, ABrokenOrMissingMovieGivesNoCompletionAndIsLogged) {
  struct Case {
    const char* path;
    const char* logged;
  };
  for (const Case& c : {Case{"broken", "broken.movie:5:"}, Case{"nothing/here", "nothing/here.movie"},
                        Case{"../outside", "outside the package"}, Case{"/etc/passwd", "outside the package"}}) {
    Slots d;
    d.slot->load(c.path);
    d.settle();
    EXPECT_EQ(std::count(d.events.begin(), d.events.end(), "complete"), 0) << c.path;
    // Also a path refused before any reading: the screen that asked must not wait for ever.
    EXPECT_EQ(std::count(d.events.begin(), d.events.end(), "failed"), 1) << c.path;
    EXPECT_FALSE(d.slot->loading()) << c.path;
    EXPECT_EQ(d.slot->content(), nullptr) << c.path;
    EXPECT_TRUE(d.log_contains(c.logged)) << c.path << " should log " << c.logged;
  }
}

TEST(Loader, UnloadInsideTheLoadedMovieOwnHandlerIsSafeAndReleasesAfterIt) {
  Slots d;
  d.slot->load("sub/screen");
  d.settle();
  std::weak_ptr<media::Clip> inner = d.slot->content()->child_ptr("inner");
  auto* inner_clip = inner.lock().get();
  media::TweenSpec slide;
  slide.to = {{media::TweenProperty::X, 500}};
  slide.seconds = 2.0;
  d.stage().tweens().add(inner.lock(), slide);
  bool still_alive_in_handler = false;
  inner_clip->on(media::MouseEventType::Click, key("unload"), [&](const media::MouseEvent& e) {
    d.slot->unload_and_stop();
    // Code after the unload in the same handler still reaches its clip.
    e.current_target->set_x(e.current_target->x() + 1);
    still_alive_in_handler = !inner.expired();
  });
  d.click("inner");
  EXPECT_TRUE(still_alive_in_handler);
  EXPECT_TRUE(inner.expired()) << "released once the handler has returned";
  EXPECT_EQ(d.slot->content(), nullptr);
  EXPECT_TRUE(d.sound().now_playing().empty()) << "the movie's sounds stopped";
  EXPECT_FALSE(d.stage().tweens().active()) << "its tweens ended";
}

TEST(Loader, ALoadReplacedOrUnloadedBeforeItArrivesIsDropped) {
  Slots d;
  d.slot->load("sub/screen");
  d.pump_loads();
  d.slot->unload_and_stop();
  d.settle();
  EXPECT_EQ(std::count(d.events.begin(), d.events.end(), "complete"), 0);
  EXPECT_EQ(d.slot->content(), nullptr);

  d.slot->load("sub/screen");
  d.slot->load("timeline");
  d.settle();
  EXPECT_EQ(std::count(d.events.begin(), d.events.end(), "complete"), 1);
  ASSERT_NE(d.slot->content(), nullptr);
  EXPECT_NE(d.slot->content()->child("anim"), nullptr) << "the later load wins";
}

TEST(Loader, UnknownClassesShowTheClipWithoutBehaviourAndAreLogged) {
  media::testing::Driver d(std::string(COURSE_FIXTURES) + "/core");  // Recorder not registered
  ASSERT_NE(d.open("timeline"), nullptr);
  EXPECT_NE(d.find("anim/always"), nullptr);
  EXPECT_TRUE(d.log_contains("unknown class Recorder"));
}
