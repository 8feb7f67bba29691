/*
 * Drives the intro as the launcher leaves it, checking its handlers, its timed animation, its
 * links and the step on to the menu. The fixture opens the main movie and settles the loads before
 * each test, while animation time moves only by d.advance. Skipping shows frame 2 at once and the
 * menu appears when its load is done; if that load fails, the intro returns to frame 1. The last
 * test sets up its own driver, because it needs a package without the menu movie.
 */
#include <gtest/gtest.h>

#include "shell/intro_screen.hpp"
#include "shell_test_support.hpp"

namespace course::testing {
namespace {

// The launcher loaded and handed over: the intro's init has run twice.
class IntroTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so intro() can dereference its lookup
  // without a check.
  void SetUp() override {
    ASSERT_NE(d.open("main"), nullptr);
    d.settle();
    ASSERT_NE(d.find("mainIntro_mc"), nullptr);
  }
  IntroScreen& intro() { return *d.find("mainIntro_mc")->behaviour_as<IntroScreen>(); }

  ShellDriver d;
};

TEST_F(IntroTest, StartUpLeavesOneHandlerPerControlAndOneSlot) {
  media::Clip& clip = *d.find("mainIntro_mc");
  EXPECT_EQ(ShellDriver::count_named(clip, "loader"), 1);
  // The slot the screen holds must be the one in the display list, or the menu would load into a
  // clip nobody sees.
  EXPECT_EQ(clip.child("loader"), intro().menu_slot().get());
  for (const char* control : {"skip_btn", "countact_mc/website_mc", "countact_mc/aboutus_mc"}) {
    media::Clip* c = d.find(std::string("mainIntro_mc/") + control);
    ASSERT_NE(c, nullptr) << control;
    EXPECT_EQ(c->handler_count(media::MouseEventType::Click), 1u) << control;
    EXPECT_TRUE(c->button_mode()) << control;
    // The control has to receive the click itself, not a shape or text inside it.
    EXPECT_FALSE(c->mouse_children()) << control;
  }
}

TEST_F(IntroTest, EveryElementEndsFullyShown) {
  // These elements begin squashed to zero. Seven seconds later each must stand at exactly full
  // size, with no rounding left from the animation.
  EXPECT_EQ(d.find("mainIntro_mc/introTitle")->scale_y(), 0);
  EXPECT_EQ(d.find("mainIntro_mc/skip_btn")->scale_x(), 0);
  d.advance(7);
  EXPECT_DOUBLE_EQ(d.find("mainIntro_mc/intro_image")->scale_y(), 1);
  EXPECT_DOUBLE_EQ(d.find("mainIntro_mc/introTitle")->scale_y(), 1);
  EXPECT_DOUBLE_EQ(d.find("mainIntro_mc/skip_btn")->scale_x(), 1);
  EXPECT_DOUBLE_EQ(d.find("mainIntro_mc/skip_btn")->scale_y(), 1);
  EXPECT_DOUBLE_EQ(d.find("mainIntro_mc/countact_mc")->alpha(), 1);
}

TEST_F(IntroTest, TheSkipButtonStartsGrowingOnlyAfterTheTitle) {
  d.advance(1.5);
  EXPECT_EQ(d.find("mainIntro_mc/skip_btn")->scale_x(), 0) << "the skip button grew before 1.6 s";
  EXPECT_EQ(d.find("mainIntro_mc/countact_mc")->alpha(), 0);
  // Now 2.5 s in, past the 1.6 s at which the growth begins, but perhaps not yet at full size,
  // hence the loose comparison.
  d.advance(1.0);
  EXPECT_GT(d.find("mainIntro_mc/skip_btn")->scale_x(), 0);
}

TEST_F(IntroTest, SkipBeforeTheAnimationEndsShowsFrameTwoAndStartsTheMenuOnce) {
  d.advance(2.5);
  // The animation is still running at 2.5 s, so the skip cuts into it.
  ASSERT_TRUE(d.click("mainIntro_mc/skip_btn"));
  EXPECT_EQ(d.frame("mainIntro_mc"), 2);
  EXPECT_EQ(d.find("mainMenu_mc"), nullptr) << "the menu shows before it has loaded";
  d.settle();
  ASSERT_NE(d.find("mainMenu_mc"), nullptr);
  EXPECT_EQ(d.text("mainMenu_mc/btnUnit0/txt"), "1");
  EXPECT_EQ(d.text("mainMenu_mc/btnUnit9/txt"), "10");
  // A menu started twice would have two handlers here, or a second loader slot below.
  EXPECT_EQ(d.find("mainMenu_mc/btnUnit0")->handler_count(media::MouseEventType::Click), 1u);
  EXPECT_EQ(ShellDriver::count_named(*d.find("mainMenu_mc"), "loader"), 1);
  EXPECT_EQ(intro().menu_slot()->complete_handler_count(), 1u);
  // The animation goes on quietly after the skip: its children are gone, which is no fault.
  d.advance(6);
  // A lookup of the title by the running animation would log a missing child, so silence proves
  // that it stopped looking.
  EXPECT_FALSE(d.log_contains("introTitle"));
}

TEST_F(IntroTest, LinksCallThePlatformOncePerClick) {
  d.advance(7);
  ASSERT_TRUE(d.click("mainIntro_mc/website_mc"));
  ASSERT_TRUE(d.click("mainIntro_mc/website_mc"));
  ASSERT_TRUE(d.click("mainIntro_mc/aboutus_mc"));
  const std::string site = d.stage().publisher().website;
  // Two website clicks give two addresses, and the one click on aboutus_mc gives a mail and no
  // address.
  EXPECT_EQ(d.platform().addresses, (std::vector<std::string>{site, site}));
  EXPECT_EQ(d.platform().mails, std::vector<std::string>{d.stage().publisher().sales_email});
}

TEST_F(IntroTest, InitAgainReplacesTheSlotAndKeepsOneHandler) {
  // Keeps hold of the old slot across init, so that the new one can be compared with it.
  auto first = intro().menu_slot();
  intro().init();
  media::Clip& clip = *d.find("mainIntro_mc");
  EXPECT_EQ(ShellDriver::count_named(clip, "loader"), 1);
  EXPECT_NE(intro().menu_slot(), first);
  EXPECT_EQ(d.find("mainIntro_mc/skip_btn")->handler_count(media::MouseEventType::Click), 1u);
}

TEST(IntroWithoutMenu, ComesBackWithItsLinksAndSkipWorking) {
  ScratchPackage package("no-menu");
  package.remove("menu1.movie");
  ShellDriver d(package.root());
  ASSERT_NE(d.open("main"), nullptr);
  d.settle();
  d.advance(7);
  ASSERT_TRUE(d.click("mainIntro_mc/skip_btn"));
  d.settle();
  EXPECT_EQ(d.frame("mainIntro_mc"), 1) << "the intro, not an empty frame 2";
  EXPECT_EQ(ShellDriver::count_named(*d.find("mainIntro_mc"), "loader"), 1);
  EXPECT_EQ(d.find("mainIntro_mc/loader")->num_children(), 0u);
  int about_the_menu = 0;
  // Counts lines rather than just finding one, since the intro must not add its own message to the
  // loader's.
  for (const auto& l : d.log()) about_the_menu += l.find("menu1") != std::string::npos;
  EXPECT_EQ(about_the_menu, 1) << "the loader's line says it all";

  // The intro starts over when it comes back, so its animation needs its time again before the
  // links are tried.
  d.advance(7);
  ASSERT_TRUE(d.click("mainIntro_mc/countact_mc/website_mc"));
  EXPECT_EQ(d.platform().addresses.size(), 1u);
  ASSERT_TRUE(d.click("mainIntro_mc/skip_btn"));
  EXPECT_EQ(d.frame("mainIntro_mc"), 2) << "the skip works again";
  d.settle();
  // The second failure must bring the intro back just as the first did.
  EXPECT_EQ(d.frame("mainIntro_mc"), 1);
}

}  // namespace
}  // namespace course::testing
