/*
 * Breaks one movie in a scratch package, by removing it, overwriting it or renaming something
 * inside it, then plays the shell on that package and checks where the child ends up and what the
 * log says. The damage is done before a ShellDriver is built on package.root(), so the driver
 * meets the package already broken. Clicks use either a full clip path or open_from_menu, which
 * takes a name below mainMenu_mc. One test needs no damage: it opens a tab screen by hand, without
 * the menu.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "shell/content_paths.hpp"
#include "shell_test_support.hpp"

namespace course::testing {
namespace {

// Well-formed content on purpose: the movie loads, and only the search for mainTab_mc in it fails.
// That exercises a different path from a movie that can't be read at all.
constexpr const char* kRootWithoutTabClip = R"({"format": "course-movie", "version": 1, "root": "Root",
  "symbols": {"Root": {"children": [{"name": "art", "shape": {"type": "rect", "width": 50, "height": 50}}]}}})";

// Lines of the log that mention `fragment`.
int lines_with(const ShellDriver& d, std::string_view fragment) {
  int n = 0;
  // The comparison adds 0 or 1, so a line that holds the fragment twice still counts once.
  for (const auto& l : d.log()) n += l.find(fragment) != std::string::npos;
  return n;
}

TEST(BadContent, ATabMovieWithoutItsTabClipTakesTheChildBackToThePage) {
  ScratchPackage package("tab-without-clip");
  package.write("unitTab1.movie", kRootWithoutTabClip);
  ShellDriver d(package.root());
  d.open_menu();
  // btnUnitt13 belongs to page 2, so the menu has to be turned one page first.
  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  ASSERT_TRUE(d.open_from_menu("btnUnitt13"));
  EXPECT_EQ(d.frame("mainMenu_mc"), 2) << "a screen that can't be started has no way back of its own";
  EXPECT_EQ(ShellDriver::movie_in(d.menu_clip().child("loader1")), "");
  EXPECT_EQ(lines_with(d, "unitTab1.movie: root/mainMenu_mc/loader1/root: has no mainTab_mc; back to page 2"), 1);
  // Exactly one handler: none would mean the page came back dead, two that setting it up again
  // stacked a second one on the first.
  EXPECT_EQ(d.find("mainMenu_mc/btnUnitt14")->handler_count(media::MouseEventType::Click), 1u);
}

TEST(BadContent, ABrokenTabMovieTakesTheChildBackToThePage) {
  ScratchPackage package("broken-tab");
  package.write("unitTab.movie", "{ \"format\": \"course-movie\", ");
  // The JSON written above stops after its first comma, so this movie exists but can't be parsed,
  // unlike the removed ones further down.
  ShellDriver d(package.root());
  d.open_menu();
  ASSERT_TRUE(d.open_from_menu("btnUnit4"));
  EXPECT_EQ(d.frame("mainMenu_mc"), 1);
  EXPECT_EQ(ShellDriver::movie_in(d.menu_clip().child("loader")), "");
  // The fragment leaves out the extension, so a second message about this movie in other words
  // would be counted too.
  EXPECT_EQ(lines_with(d, "unitTab"), 1);
}

// Each way a screen opens from the menu, with its movie gone: the loader's one line, and the
// page it was opened from back with every control working, the exit too.
TEST(BadContent, AScreenThatCantBeLoadedLeavesItsPageUsable) {
  struct Case {
    const char* removed;
    std::vector<const char*> clicks;  // below mainMenu_mc; the last one opens the screen
    int page;
    const char* unit_button;          // the first unit button of that page, and its number field
    const char* number_field;
  };
  // Covers the slots of pages 1 and 2 as well as the menu-wide review and song buttons, which can
  // be pressed from a page other than the first. Page 3 is reached by two next_mc clicks.
  const Case cases[] = {
      {"unitTab.movie", {"btnUnit4"}, 1, "btnUnit0", "txt"},
      {"unitTab1.movie", {"next_mc", "btnUnitt13"}, 2, "btnUnitt10", "txtt"},
      {"review.movie", {"btnUnit10"}, 1, "btnUnit0", "txt"},
      {"review.movie", {"next_mc", "next_mc", "review"}, 3, "btnUnittt20", "txttt"},
      {"song.movie", {"next_mc", "song_btn"}, 2, "btnUnitt10", "txtt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.removed) + " from page " + std::to_string(c.page));
    ScratchPackage package("missing-screen");
    package.remove(c.removed);
    ShellDriver d(package.root());
    d.open_menu();
    // Paging buttons and the final screen button go through the same call, so the page must be
    // usable again after each step before the next click.
    for (const char* button : c.clicks) ASSERT_TRUE(d.open_from_menu(button)) << button;

    EXPECT_EQ(d.frame("mainMenu_mc"), c.page);
    // The name includes its extension, so unitTab.movie does not also match lines about
    // unitTab1.movie.
    EXPECT_EQ(lines_with(d, c.removed), 1) << "one problem, one line";
    // The first number of a page is (page - 1) * 10 + 1: 1 on page 1, 11 on page 2 and 21 on page
    // 3. Another value means the numbering ran on when the page was set up again.
    EXPECT_EQ(d.text(std::string("mainMenu_mc/") + c.unit_button + "/" + c.number_field),
              std::to_string((c.page - 1) * 10 + 1));
    for (const char* control : {c.unit_button, "next_mc", "exit_btn", "review"}) {
      EXPECT_EQ(d.find(std::string("mainMenu_mc/") + control)->handler_count(media::MouseEventType::Click), 1u)
          << control;
    }
    // Page 1 has nothing before it, so there the back button must stay disabled even after a
    // failed load.
    EXPECT_EQ(d.find("mainMenu_mc/back_mc")->mouse_enabled(), c.page != 1);
    // Review and songs load into a slot of their own, which must be neither lost nor doubled by
    // the return.
    EXPECT_EQ(ShellDriver::count_named(d.menu_clip(), "loaderreview"), 1);
    ASSERT_TRUE(d.click("mainMenu_mc/exit_btn"));
    EXPECT_EQ(d.platform().quit_calls, 1);
  }
}

TEST(BadContent, APageThatFailsTwiceStillComesBack) {
  ScratchPackage package("missing-twice");
  package.remove("unitTab.movie");
  ShellDriver d(package.root());
  d.open_menu();
  ASSERT_TRUE(d.open_from_menu("btnUnit4"));
  // This button is pressed on the page that came back from the first failure, so it shows that the
  // page can open a screen, and fail, a second time.
  ASSERT_TRUE(d.open_from_menu("btnUnit2"));
  EXPECT_EQ(d.frame("mainMenu_mc"), 1);
  // A slot left behind by either failure would show up here as a second child of the same name.
  EXPECT_EQ(ShellDriver::count_named(d.menu_clip(), "loader"), 1);
  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  EXPECT_EQ(d.frame("mainMenu_mc"), 2);
}

// A tab screen whose first tab's movie is gone shows an empty content area; its other tab and
// its Menu button still work.
TEST(BadContent, ATabWhoseMovieIsGoneLeavesTheOtherTabsAndTheMenuButton) {
  struct Case {
    const char* removed;
    std::vector<const char*> clicks;  // below mainMenu_mc; the last one opens the tab screen
    const char* other_movie;          // what the second tab shows
    int page;                         // where the Menu button leads
  };
  const Case cases[] = {
      {"contents/mainScenes/units/unit14/poster.movie", {"next_mc", "btnUnitt13"},
       "contents/mainScenes/units/unit14/workbook", 2},
      {"contents/mainScenes/review/review1.movie", {"btnUnit10"}, "contents/mainScenes/review/review2", 1},
  };
  // The tab screen's own movie is intact here and only the content of its first tab is missing, so
  // the screen has to stay open instead of falling back to the menu.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    ScratchPackage package("missing-tab");
    package.remove(c.removed);
    ShellDriver d(package.root());
    d.open_menu();
    for (const char* button : c.clicks) ASSERT_TRUE(d.open_from_menu(button)) << button;
    ASSERT_NE(d.find("mainTab_mc"), nullptr);
    EXPECT_EQ(d.find("mainTab_mc/loader")->num_children(), 0u);
    // Counted before btnTab0 is pressed again, so it covers only the load made when the screen
    // opened.
    EXPECT_EQ(lines_with(d, c.removed), 1);

    ASSERT_TRUE(d.click("mainTab_mc/btnTab1"));
    d.settle();
    EXPECT_EQ(ShellDriver::movie_in(d.find("mainTab_mc/loader")), c.other_movie);
    // Going back to the broken tab must also clear away the second tab's movie; otherwise the
    // child would see the wrong content under the first tab.
    ASSERT_TRUE(d.click("mainTab_mc/btnTab0"));
    d.settle();
    EXPECT_EQ(d.find("mainTab_mc/loader")->num_children(), 0u);
    ASSERT_TRUE(d.click("mainTab_mc/returnBtn"));
    EXPECT_EQ(d.frame("mainMenu_mc"), c.page);
    EXPECT_EQ(d.find("mainTab_mc"), nullptr);
  }
}

TEST(BadContent, AMissingMenuButtonIsLoggedAndTheOthersWork) {
  ScratchPackage package("missing-button");
  std::string menu = read_file(package.root() / "menu1.movie");
  // The quotes are part of the search, so only the whole name matches and not a longer name that
  // begins the same way.
  const std::string name = "\"btnUnitt13\"";
  ASSERT_NE(menu.find(name), std::string::npos);
  // Renaming keeps the clip and the JSON intact; only the lookup by name fails.
  menu.replace(menu.find(name), name.size(), "\"decoration\"");
  package.write("menu1.movie", menu);
  ShellDriver d(package.root());
  d.open_menu();
  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  EXPECT_TRUE(d.log_contains("has no child btnUnitt13"));
  // The button with index 14 shows 14 + 1 = 15. The missing button 13 must still use up number 14,
  // or this one would show 14.
  EXPECT_EQ(d.text("mainMenu_mc/btnUnitt14/txtt"), "15") << "a missing button shifted the numbers";
  ASSERT_TRUE(d.open_from_menu("btnUnitt14"));
  EXPECT_EQ(d.tab_in("loader1")->unit(), 15);
}

TEST(BadContent, AMissingChildIsOneLineInTheOneFormHoweverOftenItsPageShows) {
  ScratchPackage package("missing-child-once");
  std::string tab = read_file(package.root() / "unitTab1.movie");
  const std::string name = "\"unitText\"";
  ASSERT_NE(tab.find(name), std::string::npos);
  tab.replace(tab.find(name), name.size(), "\"decoration\"");
  package.write("unitTab1.movie", tab);
  ShellDriver d(package.root());
  d.open_menu();
  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  // The second visit loads the tab movie afresh and misses the same child again, which must not
  // add a line.
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_TRUE(d.open_from_menu("btnUnitt13"));
    ASSERT_TRUE(d.click("mainTab_mc/returnBtn"));
  }
  // The short fragment catches a message in any wording, and the check after it fixes the form:
  // movie, place in the clip tree, then the problem.
  EXPECT_EQ(lines_with(d, "unitText"), 1);
  EXPECT_EQ(lines_with(d, "unitTab1.movie: root/mainMenu_mc/loader1/root/mainTab_mc: has no child unitText"), 1);
}

TEST(BadContent, AWrongTabSettingIsLoggedAndTheDefaultUsed) {
  ScratchPackage package("wrong-setting");
  std::string tab = read_file(package.root() / "unitTab1.movie");
  // The test relies on this exact spelling, with one space after the colon; the assertion below
  // fails if the movie is written differently.
  const std::string setting = "\"TabNum\": 3";
  ASSERT_NE(tab.find(setting), std::string::npos);
  tab.replace(tab.find(setting), setting.size(), "\"TabNum\": \"three\"");
  package.write("unitTab1.movie", tab);
  ShellDriver d(package.root());
  d.open_menu();
  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  ASSERT_TRUE(d.open_from_menu("btnUnitt13"));
  EXPECT_TRUE(d.log_contains("setting TabNum is not a number"));
  // The default equals the 3 that was overwritten, so the screen has its usual tabs, btnTab0 to
  // btnTab2.
  EXPECT_EQ(d.tab_in("loader1")->tab_count(), 3);
  EXPECT_EQ(d.find("mainTab_mc/btnTab2")->handler_count(media::MouseEventType::Click), 1u);
}

// Content that opens a tab screen itself hands it no way back: the screen says so when it
// opens and again when its return button is pressed, and nothing else happens.
TEST(BadContent, ATabScreenOpenedWithoutTheMenuLogsItsReturnButton) {
  ShellDriver d;
  ASSERT_NE(d.open("unitTab1"), nullptr);
  auto* tab = d.find("mainTab_mc")->behaviour_as<TabScreen>();
  // The empty second argument stands for the missing way back; 14 is the unit number itself, not a
  // button index.
  tab->open_unit(14, {});
  d.settle();
  EXPECT_TRUE(d.log_contains("was opened without a way back to the menu; its return button leads nowhere"));
  ASSERT_TRUE(d.click("mainTab_mc/returnBtn"));
  EXPECT_TRUE(d.log_contains("return button: the screen was opened without a way back to the menu"));
  // With nowhere to lead, the return button must leave the screen standing.
  EXPECT_NE(d.find("mainTab_mc"), nullptr);
}

// Each case brings its own way to reach the damaged clip, because one sits in the launcher's chain
// and the other in a movie opened directly. Both make the shell look for the missing child more
// than once.
TEST(BadContent, AScreenMissingADeclaredChildSaysSoOnceByItsPlaceAndWorksWithTheRest) {
  struct Case {
    const char* movie;
    const char* child;
    std::function<void(ShellDriver&)> play;
    const char* line;
    const char* still_wired;
  };
  const std::vector<Case> cases{
      {"intro.movie", "website_mc",
       [](ShellDriver& d) {
         // A failed ASSERT leaves only this lambda, so the checks after play still run and may
         // fail as well.
         ASSERT_NE(d.open("main"), nullptr);
         d.settle();
       },
       "intro.movie: root/mainScene_mc/loader/root/mainIntro_mc/countact_mc: has no child website_mc",
       "mainIntro_mc/countact_mc/aboutus_mc"},
      {"contents/mainScenes/units/unit14/workbook.movie", "back_mc",
       [](ShellDriver& d) {
         ASSERT_NE(d.open(paths::workbook(14)), nullptr);
         // Two page turns give the container repeated occasions to miss back_mc, while the log may
         // hold just one line.
         for (int turn = 0; turn < 2; ++turn) ASSERT_TRUE(d.click("container_mc/next_mc"));
       },
       "workbook.movie: root/container_mc: has no child back_mc", "container_mc/next_mc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movie);
    ScratchPackage package("missing-declared-child");
    std::string movie = read_file(package.root() / c.movie);
    const std::string name = "\"" + std::string(c.child) + "\"";
    ASSERT_NE(movie.find(name), std::string::npos);
    movie.replace(movie.find(name), name.size(), "\"decoration\"");
    package.write(c.movie, movie);
    ShellDriver d(package.root());
    c.play(d);
    EXPECT_EQ(lines_with(d, std::string("has no child ") + c.child), 1);
    // The count above catches any message about the child; this one requires that it also gives
    // the full place.
    EXPECT_EQ(lines_with(d, c.line), 1);
    // Must be fatal, since the next line dereferences the result.
    ASSERT_NE(d.find(c.still_wired), nullptr);
    EXPECT_EQ(d.find(c.still_wired)->handler_count(media::MouseEventType::Click), 1u);
  }
}

}  // namespace
}  // namespace course::testing
