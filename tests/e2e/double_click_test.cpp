// Double clicks, as children make them, on the built sample course and on a small package of
// another publisher's layout (tests/fixtures/double_click): a double click on a control that
// opens a screen acts once, at 150 ms as at 300 ms between the presses, and what stays on one
// screen acts on every press.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exercises/register_classes.hpp"
#include "media/clip.hpp"
#include "media/testing/driver.hpp"
#include "poster/register_classes.hpp"
#include "shell/register_classes.hpp"

namespace {

using media::Point;

void register_all(media::ClassRegistry& r) {
  course::register_shell_classes(r);
  course::register_exercise_classes(r);
  course::register_poster_classes(r);
}

// Goes from this source file's folder up to tests and down into the fixtures, so the source tree
// must be there when the test runs.
std::filesystem::path other_publisher() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "double_click";
}

// The two times between a double click's presses that children were seen to use.
const double kDoubleClickGaps[] = {0.15, 0.3};

// A driver that can press one place twice with a set gap, and can count how often a sound played
// or a log line was written.
struct Player : media::testing::Driver {
  explicit Player(std::filesystem::path package) : Driver(std::move(package), register_all) {}

  // The launcher, its preloader and the intro's animation: the start button takes clicks.
  void to_intro(const char* launcher) {
    ASSERT_NE(open(launcher), nullptr);
    settle();
    advance(7);
  }
  // The closing second separates the click on the start button from the test's first press.
  // Without it, that press could fall within the double-click time and be ignored.
  void to_menu(const char* launcher) {
    to_intro(launcher);
    ASSERT_TRUE(click("skip_btn"));
    settle();
    advance(1);
    ASSERT_EQ(menu_page(), 1);
  }
  int menu_page() const { return find("mainMenu_mc")->current_frame(); }

  // Two clicks at the same place, `gap` seconds apart; what the first opens has loaded by then.
  void double_click(Point p, double gap) {
    // The first click's screen is loaded before the gap runs, so the second press meets whatever
    // now lies at that point.
    click_at(p);
    settle();
    advance(gap);
    click_at(p);
    settle();
  }
  // The path is turned into a point once, before the first press. Looking it up again would follow
  // the control, or fail when its screen has gone, instead of pressing the same place.
  void double_click(std::string_view path, double gap) {
    auto p = point_on(path);
    ASSERT_TRUE(p.has_value()) << path;
    double_click(*p, gap);
  }

  // Counts by part of the file name: "/poster/word" takes in the words of every poster, a full
  // path just one sound.
  int plays_of(std::string_view fragment) {
    int n = 0;
    for (const auto& p : sound().plays()) n += p.file.find(fragment) != std::string::npos;
    return n;
  }
  // Unlike plays_of, the whole line must match.
  int log_count(std::string_view line) const {
    int n = 0;
    for (const auto& l : log()) n += l == line;
    return n;
  }
};

// The closing slash keeps unit1/ from matching the files of unit 10 when the path is used as a
// fragment.
std::string unit_folder(int n) { return "contents/mainScenes/units/unit" + std::to_string(n) + "/"; }

// ---- the sample course ------------------------------------------------------------------------

TEST(SampleCourseDoubleClick, StartOpensPageOneOfTheMenuAndNothingOnIt) {
  for (double gap : kDoubleClickGaps) {
    SCOPED_TRACE(gap);
    // A new player for each gap, so the second round starts from the launcher and not from the
    // screen the first one left.
    Player d(COURSE_PACKAGE);
    d.to_intro(COURSE_LAUNCHER);
    d.double_click("skip_btn", gap);
    EXPECT_EQ(d.menu_page(), 1);
    EXPECT_EQ(d.find("mainTab_mc"), nullptr) << "no screen opened from the menu";
    EXPECT_EQ(d.platform().quit_calls, 0);
  }
}

TEST(SampleCourseDoubleClick, ReviewsOpensTheFirstReviewOnly) {
  for (double gap : kDoubleClickGaps) {
    SCOPED_TRACE(gap);
    Player d(COURSE_PACKAGE);
    d.to_menu(COURSE_LAUNCHER);
    d.double_click("mainMenu_mc/review", gap);
    // A picked tab stands on frame 2, an unpicked one on frame 1.
    EXPECT_EQ(d.frame("mainTab_mc/btnTab0"), 2);
    EXPECT_EQ(d.frame("mainTab_mc/btnTab5"), 1) << "the review tab under the button stays unpicked";
    // One load of review 1 and no mention of review 6 show that the second press neither repeated
    // the first nor reached the tab below.
    EXPECT_EQ(d.log_count("loaded movie contents/mainScenes/review/review1"), 1);
    EXPECT_FALSE(d.log_contains("review6"));
  }
}

TEST(SampleCourseDoubleClick, EveryUnitOfPageOneOpensWithItsOpeningSentenceAndNoWord) {
  for (double gap : kDoubleClickGaps) {
    for (int k = 0; k < 10; ++k) {
      SCOPED_TRACE("unit " + std::to_string(k + 1) + " at " + std::to_string(gap) + " s");
      Player d(COURSE_PACKAGE);
      d.to_menu(COURSE_LAUNCHER);
      d.double_click("mainMenu_mc/btnUnit" + std::to_string(k), gap);
      EXPECT_EQ(d.text("mainTab_mc/unitText/txt0"), std::to_string(k + 1));
      EXPECT_EQ(d.sound().now_playing(), (std::vector<std::string>{unit_folder(k + 1) + "sounds/add-U.mp3"}));
      EXPECT_EQ(d.plays_of("/poster/word"), 0);
    }
  }
}

// The counterpart of the tests above: with 0.6 s between the presses, the second is a click of its
// own and picks the tab that lies where the review button was.
TEST(SampleCourseDoubleClick, AfterTheDoubleClickTimeTheSamePlaceActsOnTheNewScreen) {
  Player d(COURSE_PACKAGE);
  d.to_menu(COURSE_LAUNCHER);
  d.double_click("mainMenu_mc/review", 0.6);
  EXPECT_EQ(d.frame("mainTab_mc/btnTab5"), 2);
  EXPECT_EQ(d.log_count("loaded movie contents/mainScenes/review/review6"), 1);
}

TEST(SampleCourseDoubleClick, WhatStaysOnOneScreenActsOnEveryPress) {
  Player d(COURSE_PACKAGE);
  d.to_menu(COURSE_LAUNCHER);
  d.double_click("mainMenu_mc/next_mc", 0.15);
  // Each press turns one page: 1 to 3 here, then 3 back to 1.
  EXPECT_EQ(d.menu_page(), 3) << "paging twice";
  d.double_click("mainMenu_mc/back_mc", 0.15);
  EXPECT_EQ(d.menu_page(), 1);

  ASSERT_TRUE(d.click("mainMenu_mc/btnUnit3"));
  d.settle();
  // Lets the double-click time of the unit's button run out, so that both presses on the tab
  // count.
  d.advance(1);
  d.double_click("mainTab_mc/btnTab0", 0.15);
  EXPECT_EQ(d.log_count("loaded movie " + unit_folder(4) + "poster"), 3) << "opened, then the tab pressed twice";
  // The opening sentence is said again with each load of the poster, hence three times as well.
  EXPECT_EQ(d.plays_of(unit_folder(4) + "sounds/add-U.mp3"), 3);

  d.advance(1);
  d.double_click("btn0", 0.15);
  EXPECT_EQ(d.plays_of(unit_folder(4) + "sounds/poster/word0.mp3"), 2) << "a poster picture says its word twice";
}

// ---- another publisher's layout --------------------------------------------------------------

TEST(OtherPublisherDoubleClick, ControlsOverTheControlsOfTheScreenTheyOpenActOnce) {
  // Here each control lies over one on the screen it opens, so a second press that got through
  // would show as an opened unit, a spoken word or a missing menu.
  for (double gap : kDoubleClickGaps) {
    SCOPED_TRACE(gap);
    {
      Player d(other_publisher());
      d.to_intro("main");
      d.double_click("skip_btn", gap);
      EXPECT_EQ(d.menu_page(), 1) << "start, over unit 1's button";
      EXPECT_EQ(d.find("mainTab_mc"), nullptr);
    }
    {
      Player d(other_publisher());
      d.to_menu("main");
      d.double_click("mainMenu_mc/btnUnit0", gap);
      EXPECT_EQ(d.sound().now_playing(), (std::vector<std::string>{unit_folder(1) + "sounds/add-U.mp3"}))
          << "unit 1's button, over the poster's first picture";
      EXPECT_EQ(d.plays_of("/poster/word"), 0);
      // Frame 1 means the picture's animation has not begun, so the press did not reach it even
      // without a sound.
      EXPECT_EQ(d.frame("btn0"), 1);

      // Without this second, the first press on return could still count as part of the double
      // click on the unit's button.
      d.advance(1);
      d.double_click("mainTab_mc/returnBtn1", gap);
      EXPECT_EQ(d.menu_page(), 1) << "return, over unit 5's button";
      EXPECT_EQ(d.find("mainTab_mc"), nullptr);
    }
  }
}

// One player goes through all the steps, and each starts on the screen the one before left.
TEST(OtherPublisherDoubleClick, PagingTwiceATabAgainAPictureTwiceAndAnItemOnAndOffAllAct) {
  Player d(other_publisher());
  d.to_menu("main");
  d.double_click("mainMenu_mc/next_mc", 0.15);
  EXPECT_EQ(d.menu_page(), 3);
  d.double_click("mainMenu_mc/back_mc", 0.15);
  EXPECT_EQ(d.menu_page(), 1);

  ASSERT_TRUE(d.click("mainMenu_mc/btnUnit0"));
  d.settle();
  d.advance(1);
  // The picture's second press lands on a child its animation has just put there.
  d.double_click("btn1", 0.15);
  // The full file name is counted, so both presses must have said this picture's own word.
  EXPECT_EQ(d.plays_of(unit_folder(1) + "sounds/poster/word1.mp3"), 2);
  EXPECT_EQ(d.frame("btn1"), 2) << "the second click starts the animation again";

  d.advance(1);
  d.double_click("mainTab_mc/btnTab1", 0.15);
  // The workbook was not open before, so its two loads are the two presses on the tab.
  EXPECT_EQ(d.log_count("loaded movie " + unit_folder(1) + "workbook"), 2);
  ASSERT_NE(d.find("container_mc"), nullptr);
  // After the second load the pager stands on page 1 again, which the page count at the end relies
  // on.
  EXPECT_EQ(d.frame("container_mc"), 1);

  d.double_click("container_mc/exe_b/ch1", 0.15);
  EXPECT_EQ(d.frame("container_mc/exe_b/ch1"), 1) << "switched on, then off again";
  d.double_click("container_mc/next_mc", 0.15);
  // Both presses turn a page, from 1 to 3.
  EXPECT_EQ(d.frame("container_mc"), 3);
}

}  // namespace
