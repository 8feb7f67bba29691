// A review of two pages in the built sample course, opened from the review screen, is turned by
// the workbook's pager as a workbook is: back dimmed on page 1, next dimmed on the last page,
// each page's exercise won, and a turn silences the page's voice.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/clip.hpp"
#include "media/symbol.hpp"
#include "tests/e2e/course_driver.hpp"

namespace {

using course::e2e::CourseDriver;
using media::Clip;

// From the launcher past the intro to the menu, and on to the review screen's review n.
void open_review(CourseDriver& d, int n) {
  d.start();
  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  ASSERT_TRUE(d.click("mainMenu_mc/review"));
  d.settle();
  ASSERT_TRUE(d.click("mainTab_mc/btnTab" + std::to_string(n - 1)));
  d.settle();
}

// The one exercise the pager shows.
Clip* shown_exercise(Clip& pager) {
  const std::vector<Clip*> shown = CourseDriver::exercises_in(pager);
  return shown.size() == 1 ? shown.front() : nullptr;
}

TEST(ReviewPages, AReviewOfTwoPagesTurnsAsAWorkbookDoes) {
  CourseDriver d;
  open_review(d, 2);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  Clip* pager = d.find("mainTab_mc/loader/container_mc");
  ASSERT_NE(pager, nullptr) << "review 2's root creates the pager";
  ASSERT_EQ(pager->total_frames(), 2);
  Clip* back = d.find("container_mc/back_mc");
  Clip* next = d.find("container_mc/next_mc");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_DOUBLE_EQ(back->brightness(), -0.3) << "back is dimmed on page 1";

  Clip* first = shown_exercise(*pager);
  ASSERT_NE(first, nullptr) << "page 1 shows one exercise";
  EXPECT_EQ(first->symbol()->name, "Page1Exercise1");
  EXPECT_TRUE(d.win(*first));
  Clip* speaker = first->child("speaker");
  ASSERT_NE(speaker, nullptr);
  ASSERT_TRUE(d.click(*speaker));
  const std::vector<std::string> page_one_says = d.sound().now_playing();
  ASSERT_FALSE(page_one_says.empty()) << "page 1's speaker says its instruction";

  ASSERT_TRUE(d.click(*next));
  d.settle();
  EXPECT_EQ(pager->current_frame(), 2);
  for (const auto& sound : d.sound().now_playing())
    EXPECT_EQ(std::find(page_one_says.begin(), page_one_says.end(), sound), page_one_says.end()) << sound << " goes on";
  Clip* second = shown_exercise(*pager);
  ASSERT_NE(second, nullptr) << "page 2 shows one exercise";
  EXPECT_EQ(second->symbol()->name, "Page2Exercise1");
  EXPECT_DOUBLE_EQ(next->brightness(), -0.3) << "next is dimmed on the last page";
  EXPECT_DOUBLE_EQ(back->brightness(), 0);
  EXPECT_TRUE(d.win(*second));
  EXPECT_TRUE(d.sound().missing().empty());
  EXPECT_FALSE(d.log_contains("missing"));
}

}  // namespace
