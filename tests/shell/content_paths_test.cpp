/*
 * Checks the pure functions and title tables that turn a unit number into a movie path or a title;
 * no stage or package is needed.
 */
#include <gtest/gtest.h>

#include "shell/content_paths.hpp"
#include "shell/unit_titles.hpp"

namespace course {
namespace {

TEST(ContentPaths, UnitsOpenFromTheTabMovieOfTheirPage) {
  // Picks both sides of the page borders, such as 10 and 11 or 20 and 21, where an off-by-one
  // would show, and unit 45 as the end of the short last page.
  const std::pair<int, const char*> cases[] = {{1, "unitTab"},   {10, "unitTab"},  {11, "unitTab1"},
                                               {20, "unitTab1"}, {21, "unitTab2"}, {40, "unitTab3"},
                                               {41, "unitTab4"}, {45, "unitTab4"}};
  for (const auto& [unit, movie] : cases) EXPECT_EQ(paths::unit_tab_for_unit(unit), movie) << "unit " << unit;
}

TEST(ContentPaths, NumbersInPathsAreDecimalWithoutLeadingZeros) {
  EXPECT_EQ(paths::poster(7), "contents/mainScenes/units/unit7/poster");
  EXPECT_EQ(paths::workbook(45), "contents/mainScenes/units/unit45/workbook");
  EXPECT_EQ(paths::review_movie(8), "contents/mainScenes/review/review8");
  EXPECT_EQ(paths::song_movie(3), "song/song3");
}

TEST(UnitTitles, TheTabScreensDifferFromTheMenuOnlyAtSeventeenAndTwentyThree) {
  ASSERT_EQ(menu_unit_titles().size(), 45u);
  ASSERT_EQ(tab_unit_titles().size(), 46u);
  EXPECT_EQ(tab_unit_titles()[0], "");
  for (int unit = 1; unit <= 45; ++unit) {
    // The two tables are indexed differently: the menu's starts at unit 1, the tab screens' has an
    // extra entry at 0. Unit 17 is menu entry 16 and tab entry 17.
    const std::string& menu = menu_unit_titles()[static_cast<std::size_t>(unit - 1)];
    const std::string& tab = tab_unit_titles()[static_cast<std::size_t>(unit)];
    if (unit == 17 || unit == 23) {
      EXPECT_NE(menu, tab) << "unit " << unit;
    } else {
      EXPECT_EQ(menu, tab) << "unit " << unit;
    }
  }
}

}  // namespace
}  // namespace course
