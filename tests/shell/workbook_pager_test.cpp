/*
 * Opens workbook movies directly, with no menu or tab screen, and checks how their pager turns
 * pages, dims its buttons and starts or stops page sounds. A test calls open_workbook first, since
 * the helpers look up container_mc on the stage and build sound paths from the folder it stores.
 * Page numbers are the frames of container_mc, so a turn shows as a frame change. The last test
 * uses a broken package instead, to see what remains without a pager.
 */
#include <gtest/gtest.h>

#include "shell/workbook_pager.hpp"
#include "shell/workbook.hpp"
#include "shell/content_paths.hpp"
#include "shell_test_support.hpp"

namespace course::testing {
namespace {

class PagerTest : public ::testing::Test {
 protected:
  void open_workbook(int unit) {
    folder_ = paths::unit_folder(unit) + "/";
    ASSERT_NE(d.open(paths::workbook(unit)), nullptr);
  }
  int page() { return d.frame("container_mc"); }
  media::Clip& button(std::string_view name) { return *d.find("container_mc/" + std::string(name)); }
  // Not the plain opposite of working(): a button with only some of the three properties changed
  // is neither, which is why the page walk below checks both.
  bool dimmed(std::string_view name) {
    media::Clip& b = button(name);
    return b.brightness() == -0.3 && !b.mouse_enabled() && !b.button_mode();
  }
  bool working(std::string_view name) {
    media::Clip& b = button(name);
    return b.brightness() == 0 && b.mouse_enabled() && b.button_mode();
  }
  std::string sound(int p) { return folder_ + "sounds/page" + std::to_string(p) + ".mp3"; }

  ShellDriver d;
  std::string folder_;
};

TEST_F(PagerTest, TheRootCreatesThePagerBeneathEverything) {
  open_workbook(14);
  media::Clip* root = d.find("container_mc")->parent();
  ASSERT_NE(root, nullptr);
  // Children are drawn in order, so the front one lies beneath the rest.
  EXPECT_EQ(root->children().front()->name(), "container_mc");
  EXPECT_EQ(root->children().back()->name(), "title");
  media::Clip& pager = *root->children().front();
  EXPECT_EQ(pager.x(), 0);
  EXPECT_EQ(pager.y(), 0);
  EXPECT_NE(pager.behaviour_as<WorkbookPager>(), nullptr);
  EXPECT_EQ(root->behaviour_as<Workbook>()->pager().lock().get(), &pager);
}

TEST_F(PagerTest, AOnePageWorkbookDimsNextAndKeepsBackDimmed) {
  open_workbook(1);
  EXPECT_TRUE(dimmed("back_mc"));
  // Even with a single page Next starts out working; it dims only once a click finds no further
  // page. That click still stops the sounds, once.
  EXPECT_TRUE(working("next_mc"));
  const int stops = d.sound().stop_all_calls();
  ASSERT_TRUE(d.click("container_mc/next_mc"));
  EXPECT_EQ(d.sound().stop_all_calls(), stops + 1);
  EXPECT_EQ(page(), 1);
  EXPECT_TRUE(dimmed("next_mc"));
  EXPECT_DOUBLE_EQ(button("back_mc").brightness(), -0.3);
  EXPECT_FALSE(button("back_mc").mouse_enabled());
}

TEST_F(PagerTest, NextAndBackWalkThroughThreePages) {
  open_workbook(14);
  struct Step {
    const char* click;
    int page;
    bool next_works;
    bool back_works;
  };
  // The third and sixth steps click a button that is already dimmed, so page and buttons must stay
  // as they were. For that reason the click's result isn't asserted in the loop.
  const Step steps[] = {{"next_mc", 2, true, true}, {"next_mc", 3, false, true}, {"next_mc", 3, false, true},
                        {"back_mc", 2, true, true}, {"back_mc", 1, true, false}, {"back_mc", 1, true, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.click) + " to page " + std::to_string(s.page));
    d.click(std::string("container_mc/") + s.click);
    EXPECT_EQ(page(), s.page);
    EXPECT_EQ(working("next_mc"), s.next_works);
    EXPECT_EQ(dimmed("next_mc"), !s.next_works);
    EXPECT_EQ(working("back_mc"), s.back_works);
    EXPECT_EQ(dimmed("back_mc"), !s.back_works);
  }
}

TEST_F(PagerTest, NextStopsSoundsBeforeTheTurnAndBackAfterIt) {
  open_workbook(14);
  ASSERT_EQ(d.playing(), std::vector<std::string>{sound(1)});
  ASSERT_TRUE(d.click("container_mc/next_mc"));
  // Page 2's own sound started after the stop, so it plays on.
  EXPECT_EQ(d.playing(), std::vector<std::string>{sound(2)});
  ASSERT_TRUE(d.click("container_mc/back_mc"));
  // Page 1's sound started with the turn and was stopped after it.
  EXPECT_TRUE(d.playing().empty());
  // The list of plays keeps sounds that have since been stopped, so it shows that page 1's sound
  // did start even though nothing is playing now.
  EXPECT_EQ(d.sound().plays().back().file, sound(1));
}

TEST_F(PagerTest, APageShownAgainStartsAfresh) {
  open_workbook(14);
  ASSERT_TRUE(d.click("container_mc/next_mc"));
  media::Clip* exercise = d.find("container_mc/exe_b");
  exercise->set_alpha(0.5);  // stands for an exercise half done
  // On to page 3 and back, so that page 2 is left and entered again. The exercise is then looked
  // up anew, because the earlier pointer may belong to a clip that is gone.
  ASSERT_TRUE(d.click("container_mc/next_mc"));
  ASSERT_TRUE(d.click("container_mc/back_mc"));
  EXPECT_DOUBLE_EQ(d.find("container_mc/exe_b")->alpha(), 1);
}

TEST_F(PagerTest, ManyVisitsToPageOneStillTurnOnePagePerClick) {
  open_workbook(14);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(d.click("container_mc/next_mc"));
    ASSERT_TRUE(d.click("container_mc/back_mc"));
  }
  // Page 1 has now been shown six times, once on opening and five times by Back. A handler added
  // on each visit would make six, and the single click below would run past page 2.
  EXPECT_EQ(button("next_mc").handler_count(media::MouseEventType::Click), 1u);
  EXPECT_EQ(button("back_mc").handler_count(media::MouseEventType::Click), 1u);
  ASSERT_TRUE(d.click("container_mc/next_mc"));
  EXPECT_EQ(page(), 2);
}

// The workbook written here defines only the symbol Root, so there is no Main to build the pager
// from. The movie must still open and show its title, with the lack named in the log.
TEST(PagerWithoutMain, IsLoggedAndShowsTheRest) {
  ScratchPackage package("no-main");
  package.write("contents/mainScenes/units/unit1/workbook.movie",
                R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {"Root": {"class": "WorkbookRoot",
                    "children": [{"name": "title", "shape": {"type": "rect", "width": 10, "height": 10}}]}}})");
  ShellDriver d(package.root());
  ASSERT_NE(d.open(paths::workbook(1)), nullptr);
  EXPECT_EQ(d.find("container_mc"), nullptr);
  EXPECT_TRUE(d.showing("title"));
  EXPECT_TRUE(d.log_contains("Main"));
}

}  // namespace
}  // namespace course::testing
