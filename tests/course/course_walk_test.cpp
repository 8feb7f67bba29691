// A child's way through the built sample course, with the real behaviours on a headless stage.

#include <algorithm>

#include <gtest/gtest.h>

#include "exercises/register_classes.hpp"
#include "media/testing/driver.hpp"
#include "poster/register_classes.hpp"
#include "shell/register_classes.hpp"
#include "tests/course/course_fixture.hpp"

namespace {

using namespace course_test;

// Each test gets a driver of its own that has just reached the menu, so no test depends on where
// another left the course. Buttons are named by their path of instance names on the stage.
class CourseWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
    // The helper returns null when the launcher doesn't open or the intro can't be skipped. The
    // fatal check stops the test there, so the bodies use d without testing it.
    d = open_built_course_at_menu();
    ASSERT_NE(d, nullptr) << "the built course does not reach its menu";
    ASSERT_TRUE(d->showing("mainMenu_mc"));
  }
  // True only for an exact match with the file's path inside the package, among all sounds playing
  // at this moment.
  bool playing(const std::string& file) const {
    const auto now = d->sound().now_playing();
    return std::find(now.begin(), now.end(), file) != now.end();
  }
  std::unique_ptr<media::testing::Driver> d;
};

TEST_F(CourseWalk, TheMenuShowsTheUnitsAndAUnitOpensItsTalkingPoster) {
  EXPECT_EQ(d->text("mainMenu_mc/btnUnit0/txt"), "1");
  EXPECT_EQ(d->text("mainMenu_mc/btnUnit0/unitTxt"), "I Am");
  // Button names count from 0 and units from 1: btnUnit6 opens unit 7.
  ASSERT_TRUE(d->click("mainMenu_mc/btnUnit6"));
  d->settle();
  EXPECT_EQ(d->text("mainTab_mc/unitText/txt0"), "7");
  EXPECT_EQ(d->text("mainTab_mc/unitText/txt1"), "You and I");
  EXPECT_TRUE(playing("contents/mainScenes/units/unit7/sounds/add-U.mp3"));

  ASSERT_TRUE(d->press("poster/btn3"));
  ASSERT_TRUE(d->release("poster/btn3"));
  EXPECT_TRUE(playing("contents/mainScenes/units/unit7/sounds/poster/word3.mp3"));
  // The word must cut off the sound the unit opened with, not play over it.
  EXPECT_FALSE(playing("contents/mainScenes/units/unit7/sounds/add-U.mp3"));
  d->advance(0.2);
  EXPECT_GE(d->frame("poster/btn3"), 2) << "a click starts the picture's animation";
  d->advance(2);
  // Two seconds are taken as enough for the animation to finish. The same frame one second later
  // shows that it stopped instead of looping, and a frame above 2 shows that it really ran.
  const int end = d->frame("poster/btn3");
  d->advance(1);
  EXPECT_EQ(d->frame("poster/btn3"), end) << "the animation stops at its end";
  EXPECT_GT(end, 2);
}

TEST_F(CourseWalk, TheTabsStayClickableAboveWhateverTheContentAreaShows) {
  ASSERT_TRUE(d->click("mainMenu_mc/next_mc"));
  // The second menu page names its buttons with another "t", so btnUnitt13 is there only after
  // next_mc was clicked.
  ASSERT_TRUE(d->click("mainMenu_mc/btnUnitt13"));
  d->settle();
  ASSERT_TRUE(d->click("mainTab_mc/btnTab1"));
  d->settle();
  EXPECT_TRUE(d->showing("mainTab_mc/loader/container_mc")) << "the workbook opens";
  ASSERT_TRUE(d->click("mainTab_mc/btnTab2"));
  d->settle();
  EXPECT_EQ(d->find("container_mc"), nullptr) << "the quiet tab empties the content area";
  ASSERT_TRUE(d->click("mainTab_mc/btnTab0"));
  d->settle();
  EXPECT_TRUE(d->showing("mainTab_mc/loader/poster"));
  ASSERT_TRUE(d->click("mainTab_mc/returnBtn"));
  // The menu comes back on the page it was left on, the second, not on the first.
  EXPECT_EQ(d->frame("mainMenu_mc"), 2);
}

TEST_F(CourseWalk, Unit25HasNoWorkbookTab) {
  // Two clicks lead to the third page, where btnUnittt24 stands for unit 25.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(d->click("mainMenu_mc/next_mc"));
  ASSERT_TRUE(d->click("mainMenu_mc/btnUnittt24"));
  d->settle();
  EXPECT_EQ(d->text("mainTab_mc/unitText/txt1"), "Guess Who I Am");
  EXPECT_FALSE(d->showing("mainTab_mc/btnTab1"));
  EXPECT_TRUE(d->showing("mainTab_mc/btnTab2"));
}

TEST_F(CourseWalk, TheSongsButtonPlaysTheFirstSong) {
  if (!d->find("mainMenu_mc/song_btn")) GTEST_SKIP();
  ASSERT_TRUE(d->click("mainMenu_mc/song_btn"));
  d->settle();
  EXPECT_TRUE(playing("song/music/song1.mp3"));
  // Tabs count from 0 here too, so btnTab2 is song 3. Choosing it has to stop song 1 as well as
  // start the new one.
  ASSERT_TRUE(d->click("mainTab_mc/btnTab2"));
  d->settle();
  EXPECT_FALSE(playing("song/music/song1.mp3"));
  EXPECT_TRUE(playing("song/music/song3.mp3"));
}

TEST_F(CourseWalk, AReviewOpensFromThePageReviewButton) {
  ASSERT_TRUE(d->click("mainMenu_mc/btnUnit10"));
  d->settle();
  // Reached through unit 11 on the menu's first page, which is why frame 1 is expected after the
  // return.
  ASSERT_TRUE(d->showing("mainTab_mc/btnTab7"));
  ASSERT_TRUE(d->click("mainTab_mc/btnTab7"));
  d->settle();
  EXPECT_NE(d->find("mainTab_mc/loader/exercise1/checkBtn"), nullptr) << "review 8 shows its exercises";
  ASSERT_TRUE(d->click("mainTab_mc/returnBtn"));
  EXPECT_EQ(d->frame("mainMenu_mc"), 1);
}

// A child double-clicks the Menu button of every kind of tab screen: the first click brings the
// menu back, the second lands on the menu at the same place and must not end the course.
TEST_F(CourseWalk, ADoubleClickOnTheMenuButtonDoesNotQuit) {
  struct Case {
    const char* opener;  // below mainMenu_mc
    const char* menu_button;
  };
  // Every round ends back on the menu's first page, where the next opener can be clicked.
  for (const Case& c : {Case{"btnUnit6", "returnBtn1"}, Case{"review", "returnBtn"}, Case{"song_btn", "returnBtn"}}) {
    SCOPED_TRACE(c.opener);
    ASSERT_TRUE(d->click(std::string("mainMenu_mc/") + c.opener));
    d->settle();
    // The point is taken while the tab screen is still open and used for both clicks. Clicking by
    // name would not do for the second, which must hit whatever the menu has at that spot.
    const auto at = d->point_on(std::string("mainTab_mc/") + c.menu_button);
    ASSERT_TRUE(at.has_value());
    d->click_at(*at);
    d->settle();
    // Lets 0.3 s pass between the clicks, so the second comes when the menu is already back.
    d->advance(0.3);
    d->click_at(*at);
    d->settle();
    EXPECT_EQ(d->platform().quit_calls, 0);
    EXPECT_EQ(d->frame("mainMenu_mc"), 1);
    EXPECT_EQ(d->find("mainTab_mc"), nullptr) << "nothing opened again";
  }
}

}  // namespace

