/*
 * Plays one run on the undamaged content, each step starting from the screen the one before left.
 * Every load is followed by settle, because a screen's clips can't be found until its movie has
 * arrived.
 */
#include <gtest/gtest.h>

#include "shell/content_paths.hpp"
#include "shell_test_support.hpp"

namespace course::testing {
namespace {

// The whole way a child goes: launcher, intro, menu, a unit's poster and workbook, and back.
TEST(Chain, FromTheLauncherToAWorkbookPageAndBackToTheMenu) {
  ShellDriver d;
  ASSERT_NE(d.open("main"), nullptr);
  d.settle();
  // Long enough for the intro's animation to end before the skip.
  d.advance(7);
  ASSERT_TRUE(d.click("mainIntro_mc/skip_btn"));
  d.settle();
  ASSERT_TRUE(d.showing("mainIntro_mc/loader/mainMenu_mc"));

  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  ASSERT_TRUE(d.click("mainMenu_mc/btnUnitt13"));
  d.settle();
  ASSERT_TRUE(d.showing("mainMenu_mc/loader1/mainTab_mc"));
  // Button indexes start at 0, so btnUnitt13 is unit 14.
  EXPECT_EQ(d.text("mainTab_mc/unitText/txt0"), "14");
  EXPECT_EQ(ShellDriver::movie_in(d.find("mainTab_mc/loader")), paths::poster(14));
  EXPECT_TRUE(d.log_contains("currentUnit is : 14"));

  ASSERT_TRUE(d.click("mainTab_mc/btnTab1"));
  d.settle();
  ASSERT_TRUE(d.showing("mainTab_mc/loader/container_mc"));
  ASSERT_TRUE(d.click("container_mc/next_mc"));
  EXPECT_EQ(d.frame("container_mc"), 2);

  ASSERT_TRUE(d.click("mainTab_mc/returnBtn"));
  EXPECT_EQ(d.frame("mainMenu_mc"), 2);
  // Returning must remove the whole branch: the tab screen, the workbook inside it and any sound
  // still playing.
  EXPECT_EQ(d.find("mainTab_mc"), nullptr);
  EXPECT_EQ(d.find("container_mc"), nullptr);
  EXPECT_TRUE(d.playing().empty());
  ASSERT_TRUE(d.click("mainMenu_mc/exit_btn"));
  EXPECT_EQ(d.platform().quit_calls, 1);
}

}  // namespace
}  // namespace course::testing
