/*
 * Movies are loaded into loader slots, and the tests check what a slot reports, in which order and
 * on which frame. A load is only asked for at first; its events arrive while the driver is pumped,
 * ticked or settled, so a test asks, drives, and then reads what its handlers recorded. Slots
 * keeps one list of texts, which shows the order of events of different kinds, while PacedSlot
 * keeps one record a frame, which shows their timing. The slot is put under the stage's root and
 * its handlers are attached before the load is asked for.
 */
#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "media/loader_slot.hpp"
#include "media/stage.hpp"
#include "media/tween_engine.hpp"
#include "scratch_package.hpp"

using namespace core_test;

namespace {
// The value is never read: the keys carry the address, and an object at file level outlives the
// slots and clips that hold them.
const int kOwner = 0;
media::HandlerKey key(const char* op) { return {&kOwner, op}; }

// The three handlers write to one list, so a test can check that one kind of event came after
// another and not just how many came. They capture this, so a copied or moved Slots would leave
// them writing to the old object.
struct Slots : CoreDriver {
  std::shared_ptr<media::LoaderSlot> slot = stage().create_loader_slot("");
  std::vector<std::string> events;
  Slots() {
    open("launcher");
    stage().root().add_child(slot);
    // A progress event becomes a text such as "3/10", which the first test splits again at the
    // slash.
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
  // Checked before settling: a loader that handed over the whole load in a single pump would fail
  // here.
  ASSERT_EQ(d.events.size(), 1u);
  d.settle();
  // Three is the least a finished load leaves: one progress, "complete", and the entry the
  // completion handler adds after it. The check also keeps size() - 2 below from wrapping round.
  ASSERT_GE(d.events.size(), 3u);
  EXPECT_EQ(d.events[d.events.size() - 2], "complete");
  EXPECT_EQ(d.events.back(), "root:1");
  std::uint64_t last = 0, total = 0;
  // The last two entries are left out because they have no slash to split at.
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
    // A fresh stage for each case, since events and log lines pile up and a count of exactly one
    // would otherwise take in earlier cases.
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
  // A weak pointer watches the clip without holding it; a shared one kept here would keep the clip
  // alive and expired() would stay false after the unload. The raw pointer beside it is good while
  // the content owns the clip, and is last used before the click.
  std::weak_ptr<media::Clip> inner = d.slot->content()->child_ptr("inner");
  auto* inner_clip = inner.lock().get();
  // The tween and the timeline sound give the last two checks something to end; without them both
  // would pass even if unloading stopped nothing.
  media::TweenRequest slide;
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
  // The load is cut off half way: one pump has already delivered something, and what is still on
  // its way must not fill the slot.
  d.slot->unload_and_stop();
  d.settle();
  EXPECT_EQ(std::count(d.events.begin(), d.events.end(), "complete"), 0);
  EXPECT_EQ(d.slot->content(), nullptr);

  d.slot->load("sub/screen");
  d.slot->load("timeline");
  d.settle();
  // The list is not cleared between the two halves, so this one completion covers both: none from
  // the unloaded movie, none from the replaced one, one from "timeline".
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

namespace {

// A slot on a package written by the test, with what each frame delivered to it.
struct PacedSlot {
  explicit PacedSlot(const scratch::ScratchPackage& scratch) : driver(scratch.root()) {
    driver.stage().root().add_child(slot);
    slot->on_progress(key("p"), [this](std::uint64_t loaded, std::uint64_t total) {
      frame().progress.emplace_back(loaded, total);
    });
    slot->on_complete(key("c"), [this] { frame().complete = true; });
  }
  // Ticks until the load is done, one record a frame.
  void run_load(std::string_view movie, int max_frames = 10000) {
    slot->load(movie);
    // The load counts as done when the slot is idle and the loader too. The cap ends the loop when
    // a load never finishes, so the test fails at its checks instead of hanging.
    for (int i = 0; i < max_frames && (slot->loading() || driver.movies().busy()); ++i) {
      // The record is opened before the tick, so that what the handlers hear during the tick lands
      // in it and its index is the frame's number.
      frames.emplace_back();
      driver.tick();
    }
  }
  struct Frame {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    bool complete = false;
  };
  Frame& frame() {
    // An event heard before the first tick still needs a record, as back() on an empty vector is
    // undefined.
    if (frames.empty()) frames.emplace_back();
    return frames.back();
  }
  // The order of these members matters: they are built from the top down, and the slot's
  // initialiser already uses the driver. The slot also goes first when they are destroyed.
  media::testing::Driver driver;
  std::shared_ptr<media::LoaderSlot> slot = driver.stage().create_loader_slot("");
  std::vector<Frame> frames;
};

}  // namespace

TEST(LoaderFrames, ProgressClimbsOneEventAFrameAndTheWholeShowsOnAFrameBeforeTheMovie) {
  scratch::ScratchPackage scratch;
  std::vector<std::string> pictures;
  for (int i = 0; i < 4; ++i) {
    pictures.push_back("pics/p" + std::to_string(i) + ".svg");
    // The text is no SVG, and the load must complete all the same: here the pictures are just 1
    // MiB of bytes to read, enough for ten or more progress steps at one event a frame.
    scratch.write(pictures.back(), std::string(256 * 1024, 'a'));
  }
  scratch.write("screen.movie", scratch::movie_naming(pictures));
  struct Pace {
    std::size_t events_per_frame;
    std::size_t fewest_progress_frames;
  };
  // A slow disk shows many steps; a disk that reads everything at once still shows 100 %.
  for (const Pace& pace : {Pace{1, 10}, Pace{3, 4}, Pace{100000, 1}}) {
    PacedSlot d(scratch);
    d.driver.movies().set_events_per_frame(pace.events_per_frame);
    d.run_load("screen");
    // -1 stands for "never seen", since 0 is a real frame.
    int complete_frame = -1, last_progress_frame = -1;
    std::size_t progress_frames = 0;
    std::pair<std::uint64_t, std::uint64_t> last{0, 0};
    for (std::size_t f = 0; f < d.frames.size(); ++f) {
      const auto& frame = d.frames[f];
      EXPECT_LE(frame.progress.size(), 1u) << "pace " << pace.events_per_frame << ", frame " << f;
      EXPECT_FALSE(frame.complete && !frame.progress.empty()) << "progress and completion on one frame";
      if (!frame.progress.empty()) {
        EXPECT_GE(frame.progress[0].first, last.first) << "progress fell";
        last = frame.progress[0];
        last_progress_frame = static_cast<int>(f);
        ++progress_frames;
      }
      if (frame.complete) complete_frame = static_cast<int>(f);
    }
    ASSERT_GE(complete_frame, 0) << "pace " << pace.events_per_frame << ": never completed";
    EXPECT_EQ(last.first, last.second) << "the last progress is everything";
    EXPECT_EQ(last.second, d.slot->content()->movie()->bytes);
    // If 100 % is heard on frame 11, the movie must come on frame 12, neither together with it nor
    // later.
    EXPECT_EQ(last_progress_frame + 1, complete_frame) << "the movie comes on the frame after 100 %";
    EXPECT_GE(progress_frames, pace.fewest_progress_frames) << "pace " << pace.events_per_frame;
  }
}

TEST(LoaderLog, AProblemOfALoadIsLoggedOnceHoweverOftenTheMovieIsLoaded) {
  scratch::ScratchPackage scratch;
  scratch.write("pics/good.svg", "<svg/>");
  scratch.link("pics/link.svg", scratch.outside() / "x.svg");
  scratch.write("screen.movie", scratch::movie_naming({"pics/good.svg", "pics/gone.svg", "pics/link.svg"}));
  PacedSlot d(scratch);
  for (const char* movie : {"screen", "screen", "nothing", "screen", "nothing"}) {
    d.slot->load(movie);
    // Each load is finished before the next is asked for; otherwise the later one would replace it
    // and its problems might never be logged.
    d.driver.settle();
  }
  // Whole lines are compared, so a repeat that ends in "(again: ...)" is a different line and is
  // not counted here.
  const std::pair<const char*, const char*> lines[] = {
      {"screen.movie: pics/gone.svg is missing", "a missing picture"},
      {"screen.movie: pics/link.svg can't be used: it is a symbolic link, and links inside the package are not followed",
       "a linked picture"},
      {"movie not loaded: nothing.movie is missing", "a missing movie"},
  };
  for (const auto& [line, what] : lines)
    EXPECT_EQ(std::count(d.driver.log().begin(), d.driver.log().end(), line), 1)
        << what << "\n" << ::testing::PrintToString(d.driver.log());
}

TEST(LoaderFrames, AMovieWhoseProgressNobodyShowsComesWithItsLastProgress) {
  scratch::ScratchPackage scratch;
  scratch.write("pics/p.svg", std::string(64 * 1024, 'a'));
  scratch.write("screen.movie", scratch::movie_naming({"pics/p.svg"}));
  struct Pace {
    std::size_t events_per_frame;
    int frames_sooner;   // for the slot nobody watches
  };
  // Read one event a frame, 100 % and the movie come on frames of their own anyway; read at
  // once, only the slot with a preloader waits a frame to show 100 %.
  for (const Pace& pace : {Pace{1, 0}, Pace{100000, 1}}) {
    PacedSlot d(scratch);
    auto unwatched = d.driver.stage().create_loader_slot("");
    d.driver.stage().root().add_child(unwatched);
    int unwatched_frame = -1;
    // Inside a tick the newest record is the current one, so size() - 1 numbers the frames just as
    // the watched slot's records do.
    unwatched->on_complete(key("c"), [&] { unwatched_frame = static_cast<int>(d.frames.size()) - 1; });
    d.driver.movies().set_events_per_frame(pace.events_per_frame);
    // Both slots ask for the same movie before the first tick, so they go through the same frames
    // and their completion frames can be compared.
    unwatched->load("screen");
    d.run_load("screen");
    int watched_frame = -1;
    for (std::size_t f = 0; f < d.frames.size(); ++f)
      if (d.frames[f].complete) watched_frame = static_cast<int>(f);
    ASSERT_GE(watched_frame, 0) << "pace " << pace.events_per_frame;
    ASSERT_GE(unwatched_frame, 0) << "pace " << pace.events_per_frame;
    // Were the unwatched movie to come on frame 0 and the watched one on frame 1, the difference
    // would be the 1 expected at the fast pace.
    EXPECT_EQ(watched_frame - unwatched_frame, pace.frames_sooner) << "pace " << pace.events_per_frame;
    EXPECT_FALSE(d.frames[static_cast<std::size_t>(watched_frame)].complete &&
                 !d.frames[static_cast<std::size_t>(watched_frame)].progress.empty())
        << "the watched slot still sees 100 % on a frame before its movie";
    ASSERT_NE(unwatched->content(), nullptr);
  }
}
