/*
 * Works through the five menu pages: their numbers and titles, paging, the screens their buttons
 * open, roll-over growth and exit. Pages are frames 1 to 5 of the menu clip, each with a loading
 * frame five further on, and frame 11 serves the review and songs buttons. The fixture opens a
 * fresh menu for each test and go_to_page moves by real clicks, so the tests also depend on
 * paging. Unit buttons are named by an index from 0 that runs on across the pages, one less than
 * the unit number.
 */
#include <gtest/gtest.h>

#include "shell/unit_titles.hpp"
#include "shell_test_support.hpp"

namespace course::testing {
namespace {

struct PageLayout {
  int page;
  std::string prefix;
  int first_index;
  int last_index;  // of the unit buttons
  std::string title_field;
  std::string number_field;
};

// Button prefixes differ on every page, but the field names stop changing at page 3. The last page
// has only five units.
const std::vector<PageLayout> kPages = {
    {1, "btnUnit", 0, 9, "unitTxt", "txt"},
    {2, "btnUnitt", 10, 19, "unitTxtt", "txtt"},
    {3, "btnUnittt", 20, 29, "unitTxttt", "txttt"},
    {4, "btnUnitttt", 30, 39, "unitTxttt", "txttt"},
    {5, "btnUnittttt", 40, 44, "unitTxttt", "txttt"},
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { d.open_menu(); }
  // Takes one click per page in whichever direction is needed. A click that fails leaves the
  // helper through its ASSERT instead of looping for ever.
  void go_to_page(int page) {
    while (d.menu_clip().current_frame() < page) ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
    while (d.menu_clip().current_frame() > page) ASSERT_TRUE(d.click("mainMenu_mc/back_mc"));
    ASSERT_EQ(d.menu_clip().current_frame(), page);
  }
  // What each unit button of the page shows, as "number title".
  std::vector<std::string> shown(const PageLayout& p) {
    std::vector<std::string> out;
    for (int k = p.first_index; k <= p.last_index; ++k) {
      std::string b = "mainMenu_mc/" + p.prefix + std::to_string(k) + "/";
      out.push_back(d.text(b + p.number_field) + " " + d.text(b + p.title_field));
    }
    return out;
  }
  static std::vector<std::string> expected(const PageLayout& p) {
    std::vector<std::string> out;
    for (int k = p.first_index; k <= p.last_index; ++k) {
      // Index 13 gives number 14 and title entry 13, as the menu's title table starts at unit 1.
      out.push_back(std::to_string(k + 1) + " " + menu_unit_titles()[static_cast<std::size_t>(k)]);
    }
    return out;
  }
  media::Clip& at(std::string_view path) {
    media::Clip* c = d.find(std::string("mainMenu_mc/") + std::string(path));
    // Throws because a function that returns a reference can't use ASSERT; the test then fails
    // with the path in its message.
    if (!c) throw std::runtime_error("missing " + std::string(path));
    return *c;
  }
  // Being dimmed is three things at once: darker, deaf to the mouse and without the hand cursor. A
  // button that only looked dimmed would still turn the page.
  void expect_dimmed(std::string_view button, bool dimmed) {
    media::Clip& b = at(button);
    EXPECT_DOUBLE_EQ(b.brightness(), dimmed ? -0.3 : 0) << button;
    EXPECT_EQ(b.mouse_enabled(), !dimmed) << button;
    EXPECT_EQ(b.button_mode(), !dimmed) << button;
  }

  ShellDriver d;
};

TEST_F(MenuTest, EveryPageShowsItsNumbersTitlesAndPagingState) {
  for (const PageLayout& p : kPages) {
    SCOPED_TRACE("page " + std::to_string(p.page));
    go_to_page(p.page);
    EXPECT_EQ(shown(p), expected(p));
    expect_dimmed("back_mc", p.page == 1);
    expect_dimmed("next_mc", p.page == 5);
  }
}

TEST_F(MenuTest, PagingToTheLastPageAndBackShowsOneToTenAgain) {
  go_to_page(5);
  go_to_page(1);
  EXPECT_EQ(shown(kPages[0]), expected(kPages[0]));
  expect_dimmed("back_mc", true);
  expect_dimmed("next_mc", false);
  // Ten buttons take the numbers 1 to 10, which leaves the counter at 11. Without a reset on
  // re-entry it would go on from there and label the buttons 11 to 20.
  EXPECT_EQ(d.menu().page(1).counter, 11) << "page 1's counter ran on";
}

TEST_F(MenuTest, DimmedPagingButtonsIgnoreClicks) {
  // The click's own result is left unchecked; what counts is that the page stays.
  d.click("mainMenu_mc/back_mc");
  EXPECT_EQ(d.menu_clip().current_frame(), 1);
  go_to_page(5);
  d.click("mainMenu_mc/next_mc");
  EXPECT_EQ(d.menu_clip().current_frame(), 5);
  // Even called directly, paging never runs onto the loading frames.
  d.menu().next_page();
  // Frame 6 follows page 5 but is page 1's loading frame, so one step too far would land there.
  EXPECT_EQ(d.menu_clip().current_frame(), 5);
}

TEST_F(MenuTest, PagingStopsAPlayingSound) {
  media::ChannelId id = d.sound().play("song/song1.mp3", 0, false);
  ASSERT_TRUE(d.sound().playing(id));
  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  EXPECT_FALSE(d.sound().playing(id));
  // Played again because the first sound was already stopped; the back button has to stop one on
  // its own account.
  id = d.sound().play("song/song1.mp3", 0, false);
  ASSERT_TRUE(d.click("mainMenu_mc/back_mc"));
  EXPECT_FALSE(d.sound().playing(id));
}

struct OpenCase {
  std::string button;
  std::string slot;
  std::string movie;
  int unit;           // what the tab screen's ii becomes
  int loading_frame;
};

class MenuOpens : public MenuTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(MenuOpens, TheClickedButtonLoadsItsScreenInThePageSlot) {
  const OpenCase& c = GetParam();
  // Each loading frame is its page plus 5, so frame 7 means the button is on page 2.
  go_to_page(c.loading_frame - 5);
  ASSERT_TRUE(d.open_from_menu(c.button));
  EXPECT_EQ(d.menu_clip().current_frame(), c.loading_frame);
  EXPECT_EQ(ShellDriver::movie_in(d.menu_clip().child(c.slot)), c.movie);
  TabScreen* tab = d.tab_in(c.slot);
  ASSERT_NE(tab, nullptr);
  // The number is the button's index plus 1 for review buttons too: btnUnit10 gives 11, though the
  // first unit of page 2 has that number as well.
  EXPECT_EQ(tab->unit(), c.unit);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuOpens,
    ::testing::Values(OpenCase{"btnUnit0", "loader", "unitTab", 1, 6},
                      OpenCase{"btnUnit9", "loader", "unitTab", 10, 6},
                      OpenCase{"btnUnitt10", "loader1", "unitTab1", 11, 7},
                      OpenCase{"btnUnitt13", "loader1", "unitTab1", 14, 7},
                      OpenCase{"btnUnittt25", "loader2", "unitTab2", 26, 8},
                      OpenCase{"btnUnitttt39", "loader3", "unitTab3", 40, 9},
                      OpenCase{"btnUnittttt44", "loader4", "unitTab4", 45, 10},
                      // The page review buttons open the review screen in their page's slot.
                      OpenCase{"btnUnit10", "loader", "review", 11, 6},
                      OpenCase{"btnUnitt20", "loader1", "review", 21, 7},
                      OpenCase{"btnUnittt30", "loader2", "review", 31, 8},
                      OpenCase{"btnUnitttt40", "loader3", "review", 41, 9},
                      OpenCase{"btnUnittttt45", "loader4", "review", 46, 10}));

TEST_F(MenuTest, EnteringAPageTwiceLeavesOneHandlerAndOneClickOpensOneScreen) {
  go_to_page(2);
  go_to_page(1);
  go_to_page(2);
  // Sets up the page a third time without leaving it, the case where old handlers have had no
  // chance to go with their clips.
  d.menu().set_up_page(2);
  media::Clip& button = at("btnUnitt13");
  EXPECT_EQ(button.handler_count(media::MouseEventType::Click), 1u);
  EXPECT_EQ(button.handler_count(media::MouseEventType::RollOver), 1u);
  EXPECT_EQ(button.handler_count(media::MouseEventType::RollOut), 1u);
  EXPECT_EQ(ShellDriver::count_named(d.menu_clip(), "loader1"), 1);

  ASSERT_TRUE(d.open_from_menu("btnUnitt13"));
  int starts = 0;
  // Compares the whole line, so a start with another unit number is not counted.
  for (const auto& line : d.log()) starts += line == "currentUnit is : 14" ? 1 : 0;
  EXPECT_EQ(starts, 1);
}

TEST_F(MenuTest, TheMenuReviewButtonUsesFrameElevenAndItsOwnSlot) {
  go_to_page(3);
  ASSERT_TRUE(d.open_from_menu("review"));
  EXPECT_EQ(d.menu_clip().current_frame(), 11);
  EXPECT_EQ(ShellDriver::movie_in(d.menu_clip().child("loaderreview")), "review");
  TabScreen* review = d.tab_in("loaderreview");
  ASSERT_NE(review, nullptr);
  EXPECT_FALSE(review->unit_screen());
  // This button carries no unit, unlike the review buttons of the pages, so the number stays at 0.
  EXPECT_EQ(review->unit(), 0) << "the review gets page 1's currentUnit";
}

TEST_F(MenuTest, TheSongsButtonOpensTheSongsScreenInTheReviewSlot) {
  ASSERT_TRUE(d.open_from_menu("song_btn"));
  EXPECT_EQ(d.menu_clip().current_frame(), 11);
  EXPECT_EQ(ShellDriver::movie_in(d.menu_clip().child("loaderreview")), "song");
  // The screen begins its first song by itself, with no further click.
  EXPECT_EQ(d.playing(), std::vector<std::string>{"song/song1.mp3"});
}

TEST_F(MenuTest, RollOverGrowsAControlAndRollOutShrinksIt) {
  for (const char* control : {"btnUnit3", "btnUnit10", "exit_btn", "review", "song_btn"}) {
    SCOPED_TRACE(control);
    ASSERT_TRUE(d.roll_over(std::string("mainMenu_mc/") + control));
    EXPECT_TRUE(d.stage().hand_cursor());
    // A little longer than the animation, so the end value is compared and not one on the way.
    d.advance(1.2);  // the growth takes 1 s
    EXPECT_NEAR(at(control).scale_x(), 1.1, 1e-9);
    EXPECT_NEAR(at(control).scale_y(), 1.1, 1e-9);
    // The page remembers the control under the mouse, and it must be this very clip, not one
    // inside it.
    EXPECT_EQ(d.menu().page(1).clicked.lock().get(), &at(control));
    d.roll_out();
    d.advance(0.6);  // the shrinking takes 0.5 s
    EXPECT_NEAR(at(control).scale_x(), 1, 1e-9);
  }
}

TEST_F(MenuTest, ExitQuitsOnceFromAnyPage) {
  go_to_page(3);
  ASSERT_TRUE(d.click("mainMenu_mc/exit_btn"));
  EXPECT_EQ(d.platform().quit_calls, 1);
  // Paging sets the exit button up again on the way to page 3, and that must not add a second
  // quit.
  EXPECT_EQ(at("exit_btn").handler_count(media::MouseEventType::Click), 1u);
}

}  // namespace
}  // namespace course::testing
