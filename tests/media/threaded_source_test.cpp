/*
 * Runs loads on a ThreadedMovieSource's worker thread and checks the events the calling thread
 * takes from it. A caller picks a ticket for each load, and the events are grouped by ticket so
 * that several loads can be followed at once. The order of calls is start, perhaps cancel, then
 * take_events again and again while busy() holds. What should come out for a load left alone is
 * some Progress events, or none, and then one Complete or Failed as the last.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <thread>

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/threaded_movie_source.hpp"
#include "scratch_package.hpp"

using Kind = media::LoadEvent::Kind;

namespace {

struct Source : ::testing::Test {
  media::ContentPackage package{std::string(COURSE_FIXTURES) + "/media"};
  media::Log log;
  // Declared last so that it is destroyed first: the package and the log it was given are still
  // there while its destructor stops the worker.
  media::ThreadedMovieSource source{package, log};

  // Takes events the way the main loop does, until nothing is under way. The deadline only
  // keeps a broken worker from hanging the test run.
  std::map<std::uint64_t, std::vector<media::LoadEvent>> drain() {
    std::map<std::uint64_t, std::vector<media::LoadEvent>> by_ticket;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      for (auto& e : source.take_events()) by_ticket[e.ticket].push_back(std::move(e));
      // Leaving straight after a take relies on busy() staying true while events wait to be taken.
      // Otherwise an end that arrives between the two calls would be missed.
      if (!source.busy() || std::chrono::steady_clock::now() > give_up) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(source.busy()) << "the worker never finished";
    return by_ticket;
  }
};

}  // namespace

TEST_F(Source, DeliversRisingProgressThenCompletion) {
  source.start(7, "good/full");
  EXPECT_TRUE(source.busy()) << "busy from the moment a load is asked for";
  // Copies the list out of the temporary map, which is gone after this line. A ticket without
  // events gives an empty list, which the size check catches.
  auto events = drain()[7];
  ASSERT_GE(events.size(), 2u);
  const auto& last = events.back();
  ASSERT_EQ(last.kind, Kind::Complete);
  ASSERT_NE(last.movie, nullptr);
  EXPECT_EQ(last.movie->path, "good/full");
  EXPECT_FALSE(last.warnings.empty()) << "the movie's warnings travel with it";
  std::uint64_t seen = 0;
  // Walks all events but the last: they must be progress, and their byte counts may stand still
  // but not fall.
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    ASSERT_EQ(events[i].kind, Kind::Progress);
    EXPECT_GE(events[i].loaded, seen);
    seen = events[i].loaded;
  }
  EXPECT_EQ(seen, last.movie->bytes);
}

TEST_F(Source, ABrokenOrMissingMovieFailsWithItsError) {
  source.start(1, "broken");
  source.start(2, "nothing");
  auto events = drain();
  // The broken file was read (its bytes counted, the total still unknown) before it failed.
  ASSERT_FALSE(events[1].empty());
  EXPECT_EQ(events[1].back().kind, Kind::Failed);
  // Searching backwards from position 0 can match only at the very start, so 0 means the message
  // begins with the file and position. The wording after that is left open.
  EXPECT_EQ(events[1].back().error.rfind("broken.movie:5:11: ", 0), 0u) << events[1].back().error;
  for (std::size_t i = 0; i + 1 < events[1].size(); ++i) EXPECT_EQ(events[1][i].total, 0u);
  ASSERT_EQ(events[2].size(), 1u);
  EXPECT_EQ(events[2][0].error, "nothing.movie is missing");
}

TEST_F(Source, ACancelledLoadSaysNothingMore) {
  // The worker may already be busy with an even ticket, or have events waiting for it, when the
  // cancel comes. No take happens in between, so even those events must be dropped.
  for (std::uint64_t t = 1; t <= 20; ++t) source.start(t, "good/full");
  for (std::uint64_t t = 2; t <= 20; t += 2) source.cancel(t);
  auto events = drain();
  for (std::uint64_t t = 1; t <= 20; ++t) {
    if (t % 2 == 0) {
      EXPECT_EQ(events.count(t), 0u) << "ticket " << t << " was cancelled";
    } else {
      ASSERT_FALSE(events[t].empty()) << t;
      EXPECT_EQ(events[t].back().kind, Kind::Complete) << t;
    }
  }
}

// What the main loop sees frame by frame: each take is one frame.
TEST(SourceFrames, EachFrameGetsAtMostOneProgressALoadAndCompletionOnAFrameOfItsOwn) {
  scratch::ScratchPackage scratch;
  std::vector<std::string> pictures;
  for (int i = 0; i < 6; ++i) {
    pictures.push_back("pics/p" + std::to_string(i) + ".svg");
    scratch.write(pictures.back(), std::string(200 * 1024, 'a'));
  }
  scratch.write("big.movie", scratch::movie_naming(pictures));
  // The target is written outside the package before any load starts, so the failure expected
  // below comes from the link itself and not from a missing file.
  scratch.link("linked.movie", scratch.outside() / "secret.movie");
  scratch.write_outside("secret.movie", scratch::movie_naming({}));
  const media::ContentPackage package = scratch.package();
  media::Log log;
  media::ThreadedMovieSource source(package, log);
  source.start(1, "big");
  source.start(2, "big");
  source.start(3, "linked");

  std::map<std::uint64_t, std::vector<media::LoadEvent>> seen;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (source.busy() && std::chrono::steady_clock::now() < give_up) {
    // Made anew for each take, so the limit holds per ticket and per frame: tickets 1 and 2 may
    // both report progress on the same one.
    std::map<std::uint64_t, int> progress_this_frame;
    for (auto& e : source.take_events()) {
      if (e.kind == Kind::Progress) {
        EXPECT_EQ(++progress_this_frame[e.ticket], 1) << "ticket " << e.ticket << ": two progress events on one frame";
      } else {
        EXPECT_EQ(progress_this_frame.count(e.ticket), 0u) << "ticket " << e.ticket << ": progress and end on one frame";
      }
      seen[e.ticket].push_back(std::move(e));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  for (std::uint64_t t : {1u, 2u}) {
    ASSERT_GE(seen[t].size(), 2u) << t;
    ASSERT_EQ(seen[t].back().kind, Kind::Complete) << t;
    const auto& last_progress = seen[t][seen[t].size() - 2];
    EXPECT_EQ(last_progress.loaded, last_progress.total) << "100 % is shown before the movie";
    EXPECT_EQ(last_progress.total, seen[t].back().movie->bytes);
    EXPECT_EQ(seen[t].back().movie->asset_bytes.size(), pictures.size());
  }
  ASSERT_EQ(seen[3].size(), 1u);
  EXPECT_EQ(seen[3][0].kind, Kind::Failed);
  EXPECT_EQ(seen[3][0].error, "linked.movie can't be used: it is a symbolic link, and links inside the package are not followed");
}

TEST(SourceLifetime, DestroyingWithLoadsQueuedStopsTheWorker) {
  // The source is destroyed on a thread of its own so that a worker that never stops fails the
  // test with a message instead of hanging the run. The thread owns everything it touches, so a
  // hung one left behind reaches nothing of this test's.
  struct World {
    media::ContentPackage package{std::string(COURSE_FIXTURES) + "/media"};
    media::Log log;
    std::unique_ptr<media::ThreadedMovieSource> source;
  };
  auto world = std::make_shared<World>();
  world->source = std::make_unique<media::ThreadedMovieSource>(world->package, world->log);
  for (std::uint64_t t = 1; t <= 50; ++t) world->source->start(t, "good/full");
  std::promise<void> destroyed;
  std::future<void> done = destroyed.get_future();
  // The lambda holds a share of world, which keeps it alive after the test returns. It is mutable
  // because set_value can't be called on a const promise.
  std::thread([world, destroyed = std::move(destroyed)]() mutable {
    world->source.reset();  // joins the worker
    destroyed.set_value();
  }).detach();
  // A future taken from a promise doesn't block in its destructor, as one from std::async can, so
  // a timeout here really ends the test.
  ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready)
      << "destroying a source with 50 loads queued did not stop its worker within 30 s";
}
