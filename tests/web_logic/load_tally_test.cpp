/*
 * Feeds LoadTally the calls a page load makes in different orders and checks the pairs of loaded
 * count and total it passes to its callback. Counted keeps those pairs in the order they arrive,
 * and expect_honest holds a whole run of them to the rules that don't depend on the order of the
 * pieces. The first and last tests compare the exact list of reports, so a missing or repeated
 * report fails there; the middle one checks only the rules, the final total and that all assets
 * are through.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "web/load_tally.hpp"

using media::web::LoadTally;

namespace {

using Reports = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

struct Counted {
  Reports reports;
  // The callback keeps this, so a Counted has to stay where it was made. reports stands before
  // tally so that it exists before a report can come in.
  LoadTally tally{[this](std::uint64_t loaded, std::uint64_t total) { reports.emplace_back(loaded, total); }};
};

// What every load's reports must be, whatever order its pieces came in: a total of 0 until it
// is known, then one total that never changes, and a count that never falls and ends at it.
void expect_honest(const Reports& reports, std::uint64_t total) {
  // An ASSERT leaves only this function, which is enough here: back() below needs at least one
  // report.
  ASSERT_FALSE(reports.empty());
  std::uint64_t last = 0;
  bool fixed = false;
  for (const auto& [loaded, t] : reports) {
    if (t == 0) {
      EXPECT_FALSE(fixed) << "the total went back to unknown";
    } else {
      EXPECT_EQ(t, total) << "the total changed";
      fixed = true;
    }
    // Equal counts are allowed, since a report may bring only the total: {10, 0} is rightly
    // followed by {10, 15}.
    EXPECT_GE(loaded, last) << "the count fell";
    last = loaded;
  }
  EXPECT_EQ(reports.back(), std::make_pair(total, total)) << "the load did not end at its total";
}

}  // namespace

TEST(LoadTally, CountsTheMovieWithoutATotalThenEveryAssetAgainstAFixedOne) {
  Counted c;
  c.tally.movie_read(40);
  c.tally.movie_read(100);
  c.tally.movie_done(100);
  const auto picture = c.tally.add_asset();
  const auto sound = c.tally.add_asset();
  c.tally.assets_listed();
  // The sound answers first and streams before the picture has said its size: no total yet.
  c.tally.asset_opened(sound, 50);
  // Read counts are the bytes of that asset so far, not the newest piece: the sound goes from 20
  // to 50 and adds 50 in all. This read gives no report of its own, as the picture's size is still
  // open.
  c.tally.asset_read(sound, 20);
  EXPECT_FALSE(c.tally.total_fixed());
  // The last open size fixes the total at 100 + 50 + 30 = 180, and the 20 bytes held back show at
  // once as {120, 180}.
  c.tally.asset_opened(picture, 30);
  EXPECT_TRUE(c.tally.total_fixed());
  c.tally.asset_read(picture, 30);
  c.tally.asset_finished(picture, 30);
  c.tally.asset_read(sound, 50);
  c.tally.asset_finished(sound, 50);
  EXPECT_EQ(c.reports, (Reports{{40, 0}, {100, 0}, {120, 180}, {150, 180}, {180, 180}}));
  EXPECT_TRUE(c.tally.all_through());
  expect_honest(c.reports, 180);
}

TEST(LoadTally, KeepsTheDesktopsRulesForAssetsThatFailOrMisstateTheirSize) {
  struct Case {
    const char* name;
    void (*run)(LoadTally&);
    std::uint64_t total;
  };
  // The totals are the movie's size plus what each asset adds. A refused asset adds nothing before
  // it is opened (100 + 10) but its full size after (100 + 40). The unsized one adds the 7 it
  // finished with, not the 5 read before: 100 + 20 + 7.
  const std::vector<Case> cases = {
      {"an asset refused before it answered is out of the total",
       [](LoadTally& t) {
         t.movie_done(100);
         const auto a = t.add_asset(), b = t.add_asset();
         t.assets_listed();
         t.asset_refused(a);
         t.asset_opened(b, 10);
         t.asset_finished(b, 10);
       },
       110},
      {"an asset that breaks off part-way counts as gone through",
       [](LoadTally& t) {
         t.movie_done(100);
         const auto a = t.add_asset();
         t.assets_listed();
         t.asset_opened(a, 40);
         t.asset_read(a, 10);
         t.asset_refused(a);
       },
       140},
      {"a body longer than announced moves the count by its announced size",
       [](LoadTally& t) {
         t.movie_done(100);
         const auto a = t.add_asset();
         t.assets_listed();
         t.asset_opened(a, 40);
         t.asset_read(a, 90);
         t.asset_finished(a, 90);
       },
       140},
      {"a response without a size holds the total back until its body has ended",
       [](LoadTally& t) {
         t.movie_done(100);
         const auto a = t.add_asset(), b = t.add_asset();
         t.assets_listed();
         t.asset_opened(a, std::nullopt);
         t.asset_opened(b, 20);
         t.asset_read(b, 20);
         t.asset_read(a, 5);
         t.asset_finished(b, 20);
         t.asset_finished(a, 7);
       },
       127},
      {"an asset sized as unknown (no answer to HEAD) is sized by its body's response",
       [](LoadTally& t) {
         t.movie_done(100);
         const auto a = t.add_asset(), b = t.add_asset();
         t.assets_listed();
         t.asset_opened(a, std::nullopt);
         t.asset_opened(b, 10);
         t.asset_opened(a, 30);
         t.asset_read(a, 30);
         t.asset_finished(a, 30);
         t.asset_finished(b, 10);
       },
       140},
      {"a movie without assets has its total when it is in",
       [](LoadTally& t) {
         t.movie_read(60);
         t.movie_done(60);
         t.assets_listed();
       },
       60},
  };
  for (const Case& c : cases) {
    Counted counted;
    c.run(counted.tally);
    SCOPED_TRACE(c.name);
    expect_honest(counted.reports, c.total);
    EXPECT_TRUE(counted.tally.all_through());
  }
}

// Five calls here change neither number and must stay silent, among them a read of 0 and a second
// finish. {10, 15} is no repeat of {10, 0}, as the total is new.
TEST(LoadTally, SaysNothingTwice) {
  Counted c;
  c.tally.movie_read(10);
  c.tally.movie_read(10);
  c.tally.movie_done(10);
  const auto a = c.tally.add_asset();
  c.tally.assets_listed();
  c.tally.asset_opened(a, 5);
  c.tally.asset_read(a, 0);
  c.tally.asset_read(a, 5);
  c.tally.asset_read(a, 5);
  c.tally.asset_finished(a, 5);
  c.tally.asset_finished(a, 5);
  EXPECT_EQ(c.reports, (Reports{{10, 0}, {10, 15}, {15, 15}}));
}
