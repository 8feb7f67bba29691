// Loads held until the first frame: kept in order while held, started on release, a cancel
// while held dropping its load, and everything going straight through when not held.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/held_movie_source.hpp"

namespace {

// Records what reaches the real source.
class RecordingSource : public media::MovieSource {
 public:
  // Ticket and path are joined, as in "1 intro", so a single comparison checks the order of the
  // loads and which ticket each one has.
  void start(std::uint64_t ticket, std::string movie_path) override {
    started.push_back(std::to_string(ticket) + " " + movie_path);
  }
  void cancel(std::uint64_t ticket) override { cancelled.push_back(ticket); }
  // The test sets this by hand, which lets it tell a busy source from loads that are waiting.
  bool busy() const override { return loading; }

  std::vector<std::string> started;
  std::vector<std::uint64_t> cancelled;
  bool loading = false;

 private:
  // These tests look only at start, cancel and busy, so no load ever reports anything.
  std::vector<media::LoadEvent> take(const media::ProgressListened&) override { return {}; }
};

TEST(HeldMovieSource, HeldLoadsStartInOrderOnRelease) {
  RecordingSource source;
  // `held` passes calls on to `source`, so `source` is declared first and is destroyed last.
  course_app::HeldMovieSource held(source, true);
  held.start(1, "intro");
  held.start(2, "menu");
  held.start(3, "units/unit1");
  // Ticket 2 is still waiting, so cancelling removes it from the queue. Release then starts 1 and
  // 3, in the order they came.
  held.cancel(2);
  EXPECT_TRUE(source.started.empty());
  EXPECT_TRUE(source.cancelled.empty()) << "a load that never started is not cancelled at the source";
  EXPECT_TRUE(held.busy()) << "the loop must keep going while loads wait";

  held.release();
  EXPECT_FALSE(held.held());
  EXPECT_EQ(source.started, (std::vector<std::string>{"1 intro", "3 units/unit1"}));
  EXPECT_FALSE(held.busy());

  // After the release nothing is queued any more: both the start and the cancel reach the source
  // at once.
  held.start(4, "units/unit2");
  held.cancel(4);
  EXPECT_EQ(source.started.back(), "4 units/unit2");
  EXPECT_EQ(source.cancelled, (std::vector<std::uint64_t>{4}));
  held.release();
  // The three are tickets 1, 3 and 4.
  EXPECT_EQ(source.started.size(), 3u) << "a second release starts nothing again";
}

TEST(HeldMovieSource, NotHeldGoesStraightThrough) {
  RecordingSource source;
  course_app::HeldMovieSource held(source, false);
  held.start(7, "intro");
  EXPECT_EQ(source.started, (std::vector<std::string>{"7 intro"}));
  EXPECT_FALSE(held.busy());
  // With nothing waiting, busy follows the source's own answer.
  source.loading = true;
  EXPECT_TRUE(held.busy());
  held.cancel(7);
  EXPECT_EQ(source.cancelled, (std::vector<std::uint64_t>{7}));
}

}  // namespace
