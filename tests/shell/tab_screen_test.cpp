/*
 * Drives the tab screens through the menu as a user would: page to a unit, click its button,
 * choose tabs, return. The fixture opens the menu before each test, and its helpers turn a unit
 * number into the page, button and slot names the clips use. The checks read back tab frames, the
 * movie in the content slot, the sounds still playing and the log. One group opens the screens
 * without a menu and passes in its own way back, to see exactly what the return button hands over.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/content_paths.hpp"
#include "shell_test_support.hpp"

namespace course::testing {
namespace {

class TabScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { d.open_menu(); }
  // Opens a unit from its menu page and returns its tab screen.
  TabScreen& open_unit(int unit) {
    // Ten units to a page, counted from 1: unit 10 gives 9 / 10 + 1 = 1 and unit 14 gives 13 / 10
    // + 1 = 2. The loop below only pages forward, so the menu must not already be past the unit's
    // page.
    const int page = (unit - 1) / 10 + 1;
    while (d.menu_clip().current_frame() < page) d.click("mainMenu_mc/next_mc");
    // Each page after the first adds a "t" to the button prefix, and buttons count from 0, so unit
    // 14 on page 2 is btnUnitt13. Its slot is loader1, one below the page number.
    std::string prefix = "btnUnit" + std::string(static_cast<std::size_t>(page - 1), 't');
    std::string slot = page == 1 ? "loader" : "loader" + std::to_string(page - 1);
    if (!d.open_from_menu(prefix + std::to_string(unit - 1))) throw std::runtime_error("unit button not clickable");
    TabScreen* tab = d.tab_in(slot);
    if (!tab) throw std::runtime_error("no tab screen in " + slot);
    return *tab;
  }
  // The content slot is called "loader" like the menu's page-one slot, so the path goes through
  // mainTab_mc to tell them apart.
  std::string content_movie() { return ShellDriver::movie_in(d.find("mainTab_mc/loader")); }
  bool click_tab(int k) { return d.click("mainTab_mc/btnTab" + std::to_string(k)); }

  ShellDriver d;
};

TEST_F(TabScreenTest, OpeningUnitFourteenShowsItsNumberTitleAndPoster) {
  TabScreen& tab = open_unit(14);
  EXPECT_EQ(d.text("mainTab_mc/unitText/txt0"), "14");
  EXPECT_EQ(d.text("mainTab_mc/unitText/txt1"), "My Things / My Friends 1");
  // Frame 2 marks the chosen tab, frame 1 the others.
  EXPECT_EQ(d.frame("mainTab_mc/btnTab0"), 2);
  EXPECT_EQ(d.frame("mainTab_mc/btnTab1"), 1);
  EXPECT_EQ(d.frame("mainTab_mc/btnTab2"), 1);
  EXPECT_EQ(content_movie(), paths::poster(14));
  EXPECT_EQ(tab.tab_movies(), (std::vector<std::string>{paths::poster(14), paths::workbook(14)}));
  EXPECT_FALSE(d.log_contains("leads nowhere")) << "the menu handed the screen no way back";
  EXPECT_TRUE(d.log_contains("currentUnit is : 14"));
  EXPECT_EQ(d.playing(), std::vector<std::string>{"contents/mainScenes/units/unit14/sounds/add-U.mp3"});
}

struct TitleCase {
  int unit;
  std::string title;
};

class TabTitles : public TabScreenTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TabTitles, ShowTheTabScreensOwnTitle) {
  open_unit(GetParam().unit);
  EXPECT_EQ(d.text("mainTab_mc/unitText/txt1"), GetParam().title);
  EXPECT_EQ(d.text("mainTab_mc/unitText/txt0"), std::to_string(GetParam().unit));
}

INSTANTIATE_TEST_SUITE_P(Units, TabTitles,
                         ::testing::Values(TitleCase{1, "I Am"}, TitleCase{10, "In the Restaurant"},
                                           TitleCase{16, "In the Yard"},
                                           // The two titles where the tab screens differ from the menu.
                                           TitleCase{17, "Me and Friends"}, TitleCase{23, "Me and My Home"},
                                           TitleCase{45, "My Things / My Friends 5"}));

// Counterpart of the title cases above: the menu and the tab screens name units 17 and 23
// differently, and both wordings have to stay.
TEST_F(TabScreenTest, TheMenuShowsItsOwnTitlesForUnitsSeventeenAndTwentyThree) {
  d.click("mainMenu_mc/next_mc");
  EXPECT_EQ(d.text("mainMenu_mc/btnUnitt16/unitTxtt"), "These Are My Friends");
  d.click("mainMenu_mc/next_mc");
  EXPECT_EQ(d.text("mainMenu_mc/btnUnittt22/unitTxttt"), "My Home");
}

TEST_F(TabScreenTest, OnlyUnitTwentyFiveHidesItsWorkbookTab) {
  open_unit(25);
  EXPECT_FALSE(d.showing("mainTab_mc/btnTab1"));
  EXPECT_FALSE(d.click("mainTab_mc/btnTab1"));
  ASSERT_TRUE(d.click("mainTab_mc/returnBtn"));
  // Units 25 and 26 are both on page 3 and share its tab screen, so this also shows that the
  // hidden tab doesn't carry over to the next unit.
  open_unit(26);
  EXPECT_TRUE(d.showing("mainTab_mc/btnTab1"));
}

TEST_F(TabScreenTest, TheThirdTabEmptiesTheContentAreaAndThePosterTabBringsItBack) {
  open_unit(14);
  // Unit 14 has two tab movies, at indexes 0 and 1, so index 2 has nothing to load.
  ASSERT_TRUE(click_tab(2));
  d.settle();
  EXPECT_EQ(d.frame("mainTab_mc/btnTab2"), 2);
  EXPECT_EQ(d.frame("mainTab_mc/btnTab0"), 1);
  EXPECT_EQ(content_movie(), "");
  EXPECT_TRUE(d.playing().empty());
  ASSERT_TRUE(click_tab(0));
  d.settle();
  EXPECT_EQ(content_movie(), paths::poster(14));
}

TEST_F(TabScreenTest, ChoosingTheWorkbookSilencesThePosterAndStartsOnPageOne) {
  open_unit(14);
  ASSERT_FALSE(d.playing().empty());
  const int stops = d.sound().stop_all_calls();
  ASSERT_TRUE(click_tab(1));
  EXPECT_GT(d.sound().stop_all_calls(), stops);
  // Checked before settle, so the silence has to come from the click itself and not from the
  // workbook taking the poster's place later.
  EXPECT_TRUE(d.playing().empty()) << "the poster's sound went on";
  d.settle();
  EXPECT_EQ(content_movie(), paths::workbook(14));
  EXPECT_EQ(d.frame("mainTab_mc/loader/container_mc"), 1);
  media::Clip& tab_clip = *d.find("mainTab_mc");
  EXPECT_EQ(ShellDriver::count_named(tab_clip, "loader"), 1);
}

TEST_F(TabScreenTest, EachTabClickLoadsOneMovieHoweverOftenInitRan) {
  TabScreen& tab = open_unit(14);
  // Two more set-ups on a live screen. If each added its own click handler, a tab would carry
  // three and one click would load three times. The empty way back does no harm, as this test
  // never clicks the return button.
  tab.open_unit(tab.unit(), {});
  tab.open_unit(tab.unit(), {});
  d.settle();
  EXPECT_EQ(d.find("mainTab_mc/btnTab1")->handler_count(media::MouseEventType::Click), 1u);
  ASSERT_TRUE(click_tab(1));
  d.settle();
  EXPECT_EQ(ShellDriver::count_named(*d.find("mainTab_mc"), "loader"), 1);
  EXPECT_EQ(content_movie(), paths::workbook(14));
}

TEST_F(TabScreenTest, AMissingPosterLeavesTheAreaEmptyAndTheTabsWorking) {
  open_unit(17);  // the fixture package has no unit 17 folder
  EXPECT_EQ(content_movie(), "");
  EXPECT_TRUE(d.log_contains("unit17/poster"));
  // The workbook lies in the same absent folder, so this load has nothing to show either; the tab
  // must still be marked as chosen and the return button must still work.
  ASSERT_TRUE(click_tab(1));
  d.settle();
  EXPECT_EQ(d.frame("mainTab_mc/btnTab1"), 2);
  ASSERT_TRUE(d.click("mainTab_mc/returnBtn"));
  EXPECT_EQ(d.menu_clip().current_frame(), 2);
}

TEST_F(TabScreenTest, ReturningFromUnitFourteenShowsPageTwoWithItsSlotEmptied) {
  open_unit(14);
  ASSERT_TRUE(d.click("mainTab_mc/returnBtn"));
  EXPECT_EQ(d.menu_clip().current_frame(), 2);
  EXPECT_EQ(d.find("mainTab_mc"), nullptr) << "the tab screen is still there";
  // The slot has to outlive its screen, exactly once: with none the button could not open the unit
  // again, and a second of the same name would make lookups ambiguous.
  EXPECT_EQ(ShellDriver::count_named(d.menu_clip(), "loader1"), 1);
  EXPECT_EQ(ShellDriver::movie_in(d.menu_clip().child("loader1")), "");
  EXPECT_EQ(d.text("mainMenu_mc/btnUnitt13/txtt"), "14");
  EXPECT_TRUE(d.playing().empty()) << "the poster's sound outlived its screen";
  // The menu works again: the same button opens the unit once more.
  ASSERT_TRUE(d.open_from_menu("btnUnitt13"));
  EXPECT_EQ(d.tab_in("loader1")->unit(), 14);
}

TEST_F(TabScreenTest, ReturningFromAPageOneUnitLeavesOneEmptyPageSlot) {
  open_unit(3);
  // The page-one tab screen names its return button returnBtn1; the other screens in these tests
  // use returnBtn.
  ASSERT_TRUE(d.click("mainTab_mc/returnBtn1"));
  EXPECT_EQ(d.menu_clip().current_frame(), 1);
  EXPECT_EQ(ShellDriver::count_named(d.menu_clip(), "loader"), 1);
  EXPECT_EQ(ShellDriver::movie_in(d.menu_clip().child("loader")), "");
  EXPECT_EQ(d.text("mainMenu_mc/btnUnit2/txt"), "3");
  EXPECT_DOUBLE_EQ(d.find("mainMenu_mc/back_mc")->brightness(), -0.3);
}

TEST_F(TabScreenTest, ReturningFromAReviewOpenedOnPageThreeShowsPageOne) {
  d.click("mainMenu_mc/next_mc");
  d.click("mainMenu_mc/next_mc");
  // Page 3 holds units 21 to 30 on buttons 20 to 29, so button 30 is that page's review button and
  // not unit 31.
  ASSERT_TRUE(d.open_from_menu("btnUnittt30"));
  ASSERT_EQ(ShellDriver::movie_in(d.menu_clip().child("loader2")), "review");
  ASSERT_TRUE(d.click("mainTab_mc/returnBtn"));
  EXPECT_EQ(d.menu_clip().current_frame(), 1);
  EXPECT_EQ(d.find("mainTab_mc"), nullptr);
  EXPECT_EQ(ShellDriver::movie_in(d.menu_clip().child("loader2")), "");
  EXPECT_EQ(d.text("mainMenu_mc/btnUnit0/txt"), "1");
  EXPECT_EQ(d.text("mainMenu_mc/btnUnit9/txt"), "10");
}

// The return button hands the way back the screen was given the menu frame to show and whether
// the screen's own slot goes too; it needs no menu around it. What the way back reports is logged.
TEST(TabScreenReturn, HandsItsWayBackTheLabelAndWhetherItsSlotGoes) {
  struct Case {
    const char* movie;
    const char* button;
    const char* label;
    bool release_screen;
  };
  // The unit screens keep their slot (false) and name their own menu page, so unitTab3, the screen
  // of page 4, gives F4. The review and song screens go back to F1 and ask for their slot to be
  // released.
  const std::vector<Case> cases{
      {"unitTab", "returnBtn1", "F1", false},
      {"unitTab3", "returnBtn", "F4", false},
      {"review", "returnBtn", "F1", true},
      {"song", "returnBtn", "F1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movie);
    ShellDriver d;
    ASSERT_NE(d.open(c.movie), nullptr);
    std::vector<std::pair<std::string, bool>> calls;
    // Unit 33 is on page 4, yet it is passed to every movie: the label has to follow the screen's
    // movie and not the unit number.
    d.find("mainTab_mc")->behaviour_as<TabScreen>()->open_unit(33, [&calls](const std::string& label, bool release) {
      calls.emplace_back(label, release);
      return std::string("the menu is out to lunch");
    });
    d.settle();
    ASSERT_TRUE(d.click(std::string("mainTab_mc/") + c.button));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, c.label);
    EXPECT_EQ(calls[0].second, c.release_screen);
    EXPECT_TRUE(d.log_contains("return button: the menu is out to lunch"));
    EXPECT_FALSE(d.log_contains("leads nowhere"));
  }
}

TEST_F(TabScreenTest, TheReviewScreenLoadsItsEightReviews) {
  ASSERT_TRUE(d.open_from_menu("review"));
  EXPECT_EQ(content_movie(), paths::review_movie(1));
  // Tabs count from 0 and review movies from 1, so tab 7 shows review 8.
  ASSERT_TRUE(click_tab(7));
  d.settle();
  EXPECT_EQ(content_movie(), paths::review_movie(8));
  ASSERT_TRUE(d.click("mainTab_mc/returnBtn"));
  EXPECT_EQ(d.menu_clip().current_frame(), 1);
  EXPECT_EQ(ShellDriver::count_named(d.menu_clip(), "loaderreview"), 1);
  EXPECT_EQ(ShellDriver::movie_in(d.menu_clip().child("loaderreview")), "");
}

TEST_F(TabScreenTest, ChoosingAnotherSongStopsTheOneThatPlaysWithItsMovie) {
  ASSERT_TRUE(d.open_from_menu("song_btn"));
  ASSERT_TRUE(click_tab(1));
  d.settle();
  ASSERT_EQ(d.playing(), std::vector<std::string>{"song/song2.mp3"});
  // Counted once song 2 plays, so only the change to song 3 is measured. An unchanged count means
  // song 2 ended because its movie left the slot, unlike the workbook tab, which does call for a
  // general stop.
  const int stops = d.sound().stop_all_calls();
  ASSERT_TRUE(click_tab(2));
  d.settle();
  EXPECT_EQ(d.playing(), std::vector<std::string>{"song/song3.mp3"});
  EXPECT_EQ(d.sound().stop_all_calls(), stops) << "the songs screen silenced everything on a tab change";
  ASSERT_TRUE(d.click("mainTab_mc/returnBtn"));
  EXPECT_EQ(d.menu_clip().current_frame(), 1);
  EXPECT_TRUE(d.playing().empty());
}

}  // namespace
}  // namespace course::testing
