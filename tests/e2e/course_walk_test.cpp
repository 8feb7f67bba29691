// The built sample course, run headless through the real screens: start-up, every unit's tab
// screen and poster, every workbook page and review tried wrong once and then won, and back to
// the menu each time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/register_classes.hpp"
#include "media/symbol.hpp"
#include "tests/e2e/course_driver.hpp"
#include "tools/course-build/pages/exercise_plan.hpp"

namespace {

using course::e2e::CourseDriver;
using media::Clip;

// The sample course from the menu: its units and their tab screens.
struct Course : CourseDriver {
  // Needs the menu on screen: the result of find is used without a null check.
  int menu_page() const { return find("mainMenu_mc")->current_frame(); }

  // From the menu page shown, to the page of unit n, and a click on its button.
  void open_unit(int n) {
    // Ten units a page: unit 10 gives 9 / 10 + 1 = 1, unit 11 gives 2 and unit 45 gives 5.
    int page = (n - 1) / 10 + 1;
    while (menu_page() < page) ASSERT_TRUE(click("next_mc"));
    while (menu_page() > page) ASSERT_TRUE(click("back_mc"));
    // The name gains one 't' for each page after the first, then the unit's number less one: unit
    // 1 is btnUnit0, unit 11 is btnUnitt10 and unit 21 is btnUnitttt20 with its two added letters.
    std::string button = "btnUnit" + std::string(static_cast<std::size_t>(page - 1), 't') + std::to_string(n - 1);
    ASSERT_TRUE(click("mainMenu_mc/" + button)) << button;
    settle();
    ASSERT_NE(find("mainTab_mc"), nullptr) << "unit " << n;
  }

  void return_to_menu() {
    Clip* tab = find("mainTab_mc");
    ASSERT_NE(tab, nullptr);
    // A tab screen carries its return button under one of two names, so the one that exists is
    // picked.
    const char* button = tab->child("returnBtn1") ? "mainTab_mc/returnBtn1" : "mainTab_mc/returnBtn";
    ASSERT_TRUE(click(button));
    settle();
    EXPECT_EQ(find("mainTab_mc"), nullptr) << "the tab screen is gone";
  }
};

// The kinds must not be empty, or the loop would pass without checking one.
TEST(SampleCourse, EveryExerciseKindHasAnswersToWalkIt) {
  ASSERT_FALSE(course::exercise_kinds().empty());
  for (const std::string& kind : course::exercise_kinds()) EXPECT_EQ(CourseDriver::answers().count(kind), 1u) << kind;
}

TEST(SampleCourse, StartsFullScreenAndHandsOverToPageOneOfTheMenu) {
  Course d;
  d.start();
  EXPECT_EQ(d.platform().full_screen_calls, 1);
  EXPECT_EQ(d.text("mainMenu_mc/btnUnit0/txt"), "1");
  EXPECT_EQ(d.text("mainMenu_mc/btnUnit0/unitTxt"), "I Am");
  EXPECT_EQ(d.text("mainMenu_mc/btnUnit9/txt"), "10");
  EXPECT_DOUBLE_EQ(d.find("mainMenu_mc/back_mc")->brightness(), -0.3);
}

// One course is played through all 45 units, so whatever a unit leaves behind is carried into the
// next.
TEST(SampleCourse, EveryUnitShowsItsPosterAndEveryWorkbookPageCanBeWon) {
  Course d;
  d.start();
  for (int n = 1; n <= 45; ++n) {
    SCOPED_TRACE("unit " + std::to_string(n));
    d.open_unit(n);
    EXPECT_EQ(d.text("mainTab_mc/unitText/txt0"), std::to_string(n));
    std::string folder = "contents/mainScenes/units/unit" + std::to_string(n) + "/";
    // The whole list is compared, so the opening sentence must be the only sound playing.
    EXPECT_EQ(d.sound().now_playing(), (std::vector<std::string>{folder + "sounds/add-U.mp3"}));
    ASSERT_TRUE(d.press("btn0"));
    d.release("btn0");
    // The picture's word has to replace the opening sentence, not play along with it.
    EXPECT_EQ(d.sound().now_playing(), (std::vector<std::string>{folder + "sounds/poster/word0.mp3"}));
    EXPECT_TRUE(d.sound().missing().empty());

    Clip* workbook_tab = d.find("mainTab_mc/btnTab1");
    ASSERT_NE(workbook_tab, nullptr);
    // Unit 25 is the one without a workbook: its tab clip still exists but is hidden.
    if (n == 25) {
      EXPECT_FALSE(workbook_tab->visible());
    } else {
      ASSERT_TRUE(d.click("mainTab_mc/btnTab1"));
      d.settle();
      // The pager's pointer serves for the whole workbook, while the exercises are looked up again
      // after every turn.
      Clip* pager = d.find("container_mc");
      ASSERT_NE(pager, nullptr);
      int pages = pager->total_frames();
      for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(pager->current_frame(), page);
        auto shown = d.exercises();
        ASSERT_EQ(shown.size(), 1u);
        // The wrong try comes first, so the win also shows that closing the try-again overlay
        // leaves the exercise playable.
        EXPECT_TRUE(d.try_wrong(*shown[0])) << shown[0]->symbol()->name;
        EXPECT_TRUE(d.win(*shown[0])) << shown[0]->symbol()->name;
        if (page < pages) {
          ASSERT_TRUE(d.click("container_mc/next_mc"));
        }
      }
    }
    d.return_to_menu();
    // The menu comes back on the page the unit was opened from, page 3 for unit 25, so opening the
    // next unit needs at most one turn.
    EXPECT_EQ(d.menu_page(), (n - 1) / 10 + 1);
  }
  // Read once at the end, these cover the log of the whole walk.
  EXPECT_FALSE(d.log_contains("unknown class"));
  EXPECT_FALSE(d.log_contains("missing"));
}

// The review button is pressed on page 2 of the menu, yet the return lands on page 1, unlike the
// return from a unit.
TEST(SampleCourse, EveryReviewCanBeWonAndReturnsToPageOne) {
  Course d;
  d.start();
  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  ASSERT_TRUE(d.click("mainMenu_mc/review"));
  d.settle();
  // Tabs count from 0 and reviews from 1: btnTab0 goes with review_plan(1).
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE("review " + std::to_string(k + 1));
    ASSERT_TRUE(d.click("mainTab_mc/btnTab" + std::to_string(k)));
    d.settle();
    // A review of more than one page is turned like a workbook; a review of one has no pager.
    const std::vector<coursebuild::ReviewPage> plan = coursebuild::review_plan(k + 1);
    const int pages = static_cast<int>(plan.size());
    ASSERT_GE(pages, 1) << "the builder plans every review";
    // Null for a review of one page, which is why the page loop tests the pager before reading its
    // frame.
    Clip* pager = d.find("container_mc");
    if (pages > 1) {
      ASSERT_NE(pager, nullptr) << "a review of " << pages << " pages has the pager";
      ASSERT_EQ(pager->total_frames(), pages);
    } else {
      EXPECT_EQ(pager, nullptr) << "a review of one page has no pager";
    }
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      if (pager) {
        EXPECT_EQ(pager->current_frame(), page);
      }
      auto shown = d.exercises();
      // The plan counts pages from 0, so page 1 is compared with plan[0]. Unlike a workbook page,
      // a review page may hold several exercises, and each is tried wrong and then won.
      ASSERT_EQ(shown.size(), plan[static_cast<std::size_t>(page - 1)].size()) << "the page shows its planned exercises";
      for (Clip* ex : shown) {
        EXPECT_TRUE(d.try_wrong(*ex)) << ex->symbol()->name;
        EXPECT_TRUE(d.win(*ex)) << ex->symbol()->name;
      }
      if (page < pages) {
        ASSERT_TRUE(d.click("container_mc/next_mc"));
      }
    }
  }
  d.return_to_menu();
  EXPECT_EQ(d.menu_page(), 1);
}

}  // namespace
