// A review of two pages in the built sample course, opened from the review screen, is turned by
// the workbook's pager as a workbook is: back dimmed on page 1, next dimmed on the last page,
// each page's exercise won, and a turn silences the page's voice.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exercises/register_classes.hpp"
#include "media/clip.hpp"
#include "media/symbol.hpp"
#include "media/testing/driver.hpp"
#include "poster/register_classes.hpp"
#include "shell/register_classes.hpp"

namespace {

using media::Clip;

struct ReviewScreen : media::testing::Driver {
  ReviewScreen()
      : Driver(COURSE_PACKAGE, [](media::ClassRegistry& r) {
          course::register_shell_classes(r);
          course::register_exercise_classes(r);
          course::register_poster_classes(r);
        }) {}

  // From the launcher past the intro to the menu, and on to the review screen's review n.
  void open_review(int n) {
    ASSERT_NE(open(COURSE_LAUNCHER), nullptr);
    settle();
    advance(7);
    ASSERT_TRUE(click("skip_btn"));
    settle();
    ASSERT_TRUE(click("mainMenu_mc/next_mc"));
    ASSERT_TRUE(click("mainMenu_mc/review"));
    settle();
    ASSERT_TRUE(click("mainTab_mc/btnTab" + std::to_string(n - 1)));
    settle();
  }

  // Every row's right choice, the check, and the good overlay closed.
  bool win_choice(Clip& ex) {
    const auto key = ex.symbol()->settings.at("rightAns").as_strings();
    for (std::size_t r = 0; r < key.size(); ++r) {
      Clip* ch = ex.child("ch" + std::to_string(r + 1) + key[r]);
      if (!ch || !click(*ch)) return false;
    }
    Clip* check = ex.child("checkBtn");
    if (!check || !click(*check)) return false;
    for (const auto& c : ex.children())
      if (c->symbol() && c->symbol()->name == "Good") return click(*c->child("exitTry"));
    return false;
  }
};

TEST(ReviewPages, AReviewOfTwoPagesTurnsAsAWorkbookDoes) {
  ReviewScreen d;
  d.open_review(2);
  Clip* pager = d.find("mainTab_mc/loader/container_mc");
  ASSERT_NE(pager, nullptr) << "review 2's root creates the pager";
  ASSERT_EQ(pager->total_frames(), 2);
  EXPECT_DOUBLE_EQ(d.find("container_mc/back_mc")->brightness(), -0.3) << "back is dimmed on page 1";

  Clip* first = d.find("container_mc/exercise1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->symbol()->name, "Page1Exercise1");
  EXPECT_TRUE(d.win_choice(*first));
  ASSERT_TRUE(d.click("container_mc/exercise1/speaker"));
  const std::vector<std::string> page_one_says = d.sound().now_playing();
  ASSERT_FALSE(page_one_says.empty()) << "page 1's speaker says its instruction";

  ASSERT_TRUE(d.click("container_mc/next_mc"));
  d.settle();
  EXPECT_EQ(pager->current_frame(), 2);
  for (const auto& sound : d.sound().now_playing())
    EXPECT_EQ(std::find(page_one_says.begin(), page_one_says.end(), sound), page_one_says.end()) << sound << " goes on";
  Clip* second = d.find("container_mc/exercise1");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->symbol()->name, "Page2Exercise1");
  EXPECT_DOUBLE_EQ(d.find("container_mc/next_mc")->brightness(), -0.3) << "next is dimmed on the last page";
  EXPECT_DOUBLE_EQ(d.find("container_mc/back_mc")->brightness(), 0);
  EXPECT_TRUE(d.win_choice(*second));
  EXPECT_TRUE(d.sound().missing().empty());
  EXPECT_FALSE(d.log_contains("missing"));
}

}  // namespace
