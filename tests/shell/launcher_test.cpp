/*
 * Follows the first movie from its percentage display to the hand-over to the intro. The
 * parameterized test calls show_progress directly to pin the arithmetic, while the others let real
 * loads drive it, by pump_loads, tick or settle. During a load the text and the preloader's frame
 * may only rise, and both are gone once the intro shows. The last two tests cover an intro that
 * can't be loaded and one that loads but lacks the expected clip.
 */
#include <gtest/gtest.h>

#include "shell/intro_screen.hpp"
#include "shell/preloader.hpp"
#include "shell_test_support.hpp"

namespace course::testing {
namespace {

// Bytes reported by a load, with the text and the preloader frame they must produce.
struct ProgressCase {
  std::uint64_t loaded;
  std::uint64_t total;
  std::string text;
  int frame;
};

class PreloaderProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(PreloaderProgress, ShowsThePercentageRoundedDown) {
  ShellDriver d;
  ASSERT_NE(d.open("main"), nullptr);
  auto* scene = d.find("mainScene_mc")->behaviour_as<Preloader>();
  ASSERT_NE(scene, nullptr);
  // Called by hand, so any pair of numbers can be tried without a file of that size.
  scene->show_progress(GetParam().loaded, GetParam().total);
  EXPECT_EQ(d.text("mainScene_mc/loadingTxt"), GetParam().text);
  EXPECT_EQ(d.frame("mainScene_mc/preloader"), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreloaderProgress,
                         ::testing::Values(ProgressCase{0, 200, "0%", 1},      // known total, nothing yet
                                           ProgressCase{5, 0, "0%", 1},        // total not yet known
                                           ProgressCase{1, 200, "0%", 1},
                                           ProgressCase{199, 200, "99%", 99},  // never rounded up
                                           ProgressCase{200, 200, "100%", 100},
                                           ProgressCase{2, 3, "66%", 66},
                                           // The quotient comes first: 0.29 * 100 is just below 29.
                                           ProgressCase{29, 100, "28%", 28},
                                           // A source that overcounts shows no more than 100 %.
                                           ProgressCase{300, 200, "100%", 100}));

TEST(Launcher, SwitchesToFullScreenAndHandsOverToTheIntroOnce) {
  ShellDriver d;
  ASSERT_NE(d.open("main"), nullptr);
  EXPECT_EQ(d.platform().full_screen_calls, 1);
  EXPECT_EQ(d.find("mainIntro_mc"), nullptr) << "the intro shows before it has loaded";

  std::vector<std::string> shown;
  int last_frame = 0;
  while (d.find("mainScene_mc/loadingTxt")) {
    // Ends the test if nothing is left to load; without it the loop would never finish.
    ASSERT_TRUE(d.movies().busy()) << "the load ended while the preloader still shows";
    d.pump_loads();
    // Asked again because the pump may just have handed over to the intro and removed the text.
    if (d.find("mainScene_mc/loadingTxt")) {
      shown.push_back(d.text("mainScene_mc/loadingTxt"));
      EXPECT_GE(d.frame("mainScene_mc/preloader"), last_frame) << "the preloader went back";
      last_frame = d.frame("mainScene_mc/preloader");
    }
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "100%");
  EXPECT_EQ(last_frame, 100);

  media::Clip* scene = d.find("mainScene_mc");
  // Only the slot with the intro may remain; the preloader and its text have to leave the scene.
  EXPECT_EQ(d.child_names("mainScene_mc"), std::vector<std::string>{"loader"});
  EXPECT_TRUE(d.showing("mainScene_mc/loader/mainIntro_mc"));
  auto* launcher = scene->behaviour_as<Preloader>();
  // The launcher holds these clips weakly, so expired means that nothing else keeps them alive
  // either.
  EXPECT_TRUE(launcher->progress_clip().expired());
  EXPECT_TRUE(launcher->percent_text().expired());

  // A second complete event must not start the intro again: its fresh slot stays the same.
  auto* intro = d.find("mainIntro_mc")->behaviour_as<IntroScreen>();
  auto slot = intro->menu_slot();
  // Stands for a repeated complete event. A second start of the intro would replace its menu slot,
  // which the next check would notice.
  launcher->hand_over();
  EXPECT_EQ(intro->menu_slot(), slot);
  EXPECT_EQ(d.platform().full_screen_calls, 1);
}

// An intro of several large pictures, read as slowly or as fast as a disk may: the
// preloader's text climbs frame by frame, and 100 % shows on a frame of its own before the intro.
TEST(Launcher, ThePreloaderClimbsAndShowsAHundredPercentOnTheFrameBeforeTheIntro) {
  ScratchPackage package("big-intro");
  std::string children;
  // Five files of 200 KiB make 1000 KiB in all, big enough for the load to be reported in many
  // steps.
  for (int i = 0; i < 5; ++i) {
    const std::string picture = "intro_picture" + std::to_string(i) + ".svg";
    package.write(picture, std::string(200 * 1024, ' '));
    // Builds the JSON child list by hand; the comma goes before each entry but the first, as JSON
    // allows none at the end.
    children += std::string(i ? "," : "") + R"({"name": "picture)" + std::to_string(i) + R"(", "image": {"path": ")" +
                picture + R"(", "width": 10, "height": 10}})";
  }
  package.write("intro.movie", R"({"format": "course-movie", "version": 1, "root": "Root",
    "symbols": {"Root": {"children": [)" + children + "]}}}");
  struct Pace {
    std::size_t events_per_frame;
    std::size_t fewest_texts;   // distinct percentages seen
  };
  // One event a frame must show at least 12 different percentages, four events at least 4. A
  // million may finish the load in a single frame, yet one text must still be seen.
  for (const Pace& pace : {Pace{1, 12}, Pace{4, 4}, Pace{1000000, 1}}) {
    ShellDriver d(package.root());
    d.movies().set_events_per_frame(pace.events_per_frame);
    ASSERT_NE(d.open("main"), nullptr);
    std::vector<std::string> texts;   // one a frame while the preloader shows
    int frames = 0;
    // The limit of 10000 frames turns a load that never ends into a failed check below instead of
    // a hang.
    while (d.find("mainScene_mc/loadingTxt") && frames++ < 10000) {
      d.tick();
      if (d.find("mainScene_mc/loadingTxt")) texts.push_back(d.text("mainScene_mc/loadingTxt"));
    }
    ASSERT_TRUE(d.showing("mainScene_mc/loader/picture4")) << "pace " << pace.events_per_frame;
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "100%") << "pace " << pace.events_per_frame << ": the frame before the intro";
    std::vector<std::string> distinct;
    // Lies below any percentage, so a first text of 0% counts as distinct.
    int last = -1;
    for (const auto& t : texts) {
      // stoi stops at the percent sign, so "66%" reads as 66.
      const int p = std::stoi(t);
      EXPECT_GE(p, last) << "the percentage fell";
      if (p != last) distinct.push_back(t);
      last = p;
    }
    EXPECT_GE(distinct.size(), pace.fewest_texts) << "pace " << pace.events_per_frame << ": "
                                                  << ::testing::PrintToString(distinct);
  }
}

TEST(Launcher, WaitsOnThePreloaderWhenTheIntroIsMissing) {
  ScratchPackage package("no-intro");
  package.remove("intro.movie");
  ShellDriver d(package.root());
  ASSERT_NE(d.open("main"), nullptr);
  d.settle();
  EXPECT_NE(d.find("mainScene_mc/preloader"), nullptr);
  // With no intro to hand over to, the preloader must stay rather than leave an empty stage.
  EXPECT_NE(d.find("mainScene_mc/loadingTxt"), nullptr);
  EXPECT_EQ(d.find("mainIntro_mc"), nullptr);
  EXPECT_TRUE(d.log_contains("intro")) << "the log does not name the missing intro";
}

TEST(Launcher, AnIntroWithoutItsClipIsShownAndLogged) {
  ScratchPackage package("intro-without-clip");
  package.write("intro.movie", R"({"format": "course-movie", "version": 1, "root": "Root",
    "symbols": {"Root": {"children": [{"name": "picture", "shape": {"type": "rect", "width": 10, "height": 10}}]}}})");
  ShellDriver d(package.root());
  ASSERT_NE(d.open("main"), nullptr);
  d.settle();
  // The picture stays on show although there is no screen to start in it; the fault appears only
  // in the log.
  EXPECT_TRUE(d.showing("mainScene_mc/loader/picture"));
  EXPECT_TRUE(d.log_contains("mainIntro_mc"));
}

}  // namespace
}  // namespace course::testing
