#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/threaded_movie_source.hpp"

using Kind = media::LoadEvent::Kind;

namespace {

struct Source : ::testing::Test {
  media::ContentPackage package{std::string(COURSE_FIXTURES) + "/media"};
  media::Log log;
  media::ThreadedMovieSource source{package, log};

  // Takes events the way the main loop does, until nothing is under way. The deadline only
  // keeps a broken worker from hanging the test run.
  std::map<std::uint64_t, std::vector<media::LoadEvent>> drain() {
    std::map<std::uint64_t, std::vector<media::LoadEvent>> by_ticket;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      for (auto& e : source.take_events()) by_ticket[e.ticket].push_back(std::move(e));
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
  auto events = drain()[7];
  ASSERT_GE(events.size(), 2u);
  const auto& last = events.back();
  ASSERT_EQ(last.kind, Kind::Complete);
  ASSERT_NE(last.movie, nullptr);
  EXPECT_EQ(last.movie->path, "good/full");
  EXPECT_FALSE(last.warnings.empty()) << "the movie's warnings travel with it";
  std::uint64_t seen = 0;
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
  ASSERT_EQ(events[1].size(), 1u);
  EXPECT_EQ(events[1][0].kind, Kind::Failed);
  EXPECT_EQ(events[1][0].error.rfind("broken.movie:5:11: ", 0), 0u) << events[1][0].error;
  ASSERT_EQ(events[2].size(), 1u);
  EXPECT_EQ(events[2][0].error, "nothing.movie: cannot be read");
}

TEST_F(Source, ACancelledLoadSaysNothingMore) {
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

TEST(SourceLifetime, DestroyingWithLoadsQueuedStopsTheWorker) {
  media::ContentPackage package(std::string(COURSE_FIXTURES) + "/media");
  media::Log log;
  auto source = std::make_unique<media::ThreadedMovieSource>(package, log);
  for (std::uint64_t t = 1; t <= 50; ++t) source->start(t, "good/full");
  source.reset();  // joins; a hang or a crash here is the failure
  SUCCEED();
}
