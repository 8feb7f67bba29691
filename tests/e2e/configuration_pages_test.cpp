// The configuration pages, which no child sees, played from their own package through the real
// pager and exercises: the largest configurations the players meet (a choice of 9 rows of 3 with
// each selector frame it comes with, 8 rows, matches of 7, 8 and 11 pairs) are each won, and
// every word and sentence they say is in the package.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "media/clip.hpp"
#include "media/symbol.hpp"
#include "tests/e2e/course_driver.hpp"

namespace {

using course::e2e::CourseDriver;
using media::Clip;

using Configuration = std::tuple<std::string, int, int, int>;   // class, rows or pairs, choices, selector frame

TEST(ConfigurationPages, EveryPageOfBothMoviesIsWonAndSaysOnlySoundsItHas) {
  std::set<Configuration> played;
  for (const char* movie : {"contents/mainScenes/configurations/workbook", "contents/mainScenes/configurations/review"}) {
    SCOPED_TRACE(movie);
    CourseDriver d(CONFIGURATION_PAGES);
    ASSERT_NE(d.open(movie), nullptr);
    d.settle();
    Clip* pager = d.find("container_mc");
    ASSERT_NE(pager, nullptr) << "the pages are turned by the workbook's pager";
    for (int page = 1; page <= pager->total_frames(); ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      ASSERT_EQ(pager->current_frame(), page);
      const std::vector<Clip*> shown = CourseDriver::exercises_in(*pager);
      ASSERT_EQ(shown.size(), 1u) << "a configuration page shows one exercise";
      Clip* ex = shown.front();
      const auto& s = ex->symbol()->settings;
      auto number = [&](const char* key) { return s.contains(key) ? s.at(key).as_int() : 0; };
      played.insert({ex->symbol()->class_name, number("numOfQuestion") + number("pairs"), number("numOfChoices"),
                     number("selectorFrame")});
      EXPECT_TRUE(d.win(*ex)) << ex->symbol()->name;
      if (page < pager->total_frames()) {
        ASSERT_TRUE(d.click("container_mc/next_mc"));
      }
    }
    EXPECT_TRUE(d.sound().missing().empty()) << d.sound().missing().front();
    EXPECT_FALSE(d.log_contains("missing"));
    EXPECT_FALSE(d.log_contains("unknown class"));
  }
  const std::set<Configuration> expected = {
      {"ChoiceExercise", 9, 3, 7}, {"ChoiceExercise", 9, 3, 8}, {"ChoiceExercise", 9, 3, 9},
      {"ChoiceExercise", 8, 3, 8}, {"ChoiceExercise", 8, 2, 9}, {"MatchExercise", 11, 0, 0},
      {"MatchExercise", 7, 0, 0},  {"MatchExercise", 8, 0, 0}};
  EXPECT_EQ(played, expected);
}

}  // namespace
