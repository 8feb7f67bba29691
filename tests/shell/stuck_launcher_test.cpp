// An intro that can't be loaded: the preloader stands still, and a few seconds later a notice
// says why the course doesn't start and offers a way to quit; the same goes to stderr and the
// log. An intro that loads never shows it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/preloader.hpp"
#include "shell_test_support.hpp"

namespace course::testing {
namespace {

struct BrokenIntro {
  const char* name;
  std::function<void(const ScratchPackage&)> break_it;
  const char* why;   // what the notice says of the file, in the log's words
};
void PrintTo(const BrokenIntro& c, std::ostream* os) { *os << c.name; }

class StuckLauncher : public ::testing::TestWithParam<BrokenIntro> {
 protected:
  StuckLauncher() : package("stuck-launcher"), d((GetParam().break_it(package), package.root())) {}

  media::Clip* notice() { return d.find("mainScene_mc/" + std::string(Preloader::kNoticeName)); }

  ScratchPackage package;
  ShellDriver d;
};

TEST_P(StuckLauncher, StandsStillThenSaysWhyAndOffersAWayOut) {
  ::testing::internal::CaptureStderr();
  ASSERT_NE(d.open("main"), nullptr);
  d.settle();
  const std::vector<std::string> still{"preloader", "loadingTxt"};
  EXPECT_EQ(d.child_names("mainScene_mc"), still);
  // What the preloader showed when the load gave up (nothing came of a missing file).
  const std::string shown = d.text("mainScene_mc/loadingTxt");
  const int frame = d.frame("mainScene_mc/preloader");

  // For a few seconds nothing changes: the preloader stands still.
  d.advance(2.5);
  EXPECT_EQ(d.child_names("mainScene_mc"), still);
  EXPECT_EQ(notice(), nullptr);

  d.advance(1);
  const std::string stderr_text = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(notice(), nullptr) << "the notice shows";
  EXPECT_TRUE(d.showing("mainScene_mc/notice"));
  const std::string said = d.text("mainScene_mc/notice/" + std::string(Preloader::kNoticeTextName));
  EXPECT_NE(said.find(Preloader::cant_start_reason()), std::string::npos) << said;
  EXPECT_NE(said.find("intro.movie"), std::string::npos) << said;
  EXPECT_NE(said.find(GetParam().why), std::string::npos) << said;
  EXPECT_NE(stderr_text.find(GetParam().why), std::string::npos) << stderr_text;
  EXPECT_NE(stderr_text.find(Preloader::cant_start_reason()), std::string::npos) << stderr_text;
  EXPECT_TRUE(d.log_contains(Preloader::cant_start_reason()));
  EXPECT_TRUE(d.log_contains("movie not loaded: ")) << "the loader's own line names the file and why";

  // The preloader still stands where it stood, under the notice.
  EXPECT_EQ(d.text("mainScene_mc/loadingTxt"), shown);
  EXPECT_EQ(d.frame("mainScene_mc/preloader"), frame);
  media::Clip* scene = d.find("mainScene_mc");
  EXPECT_EQ(scene->children().back().get(), notice()) << "the notice lies on top";
  EXPECT_TRUE(scene->stage_bounds().contains({notice()->stage_bounds().x, notice()->stage_bounds().y}))
      << "the notice lies within the scene";

  // It shows once, and its button quits.
  d.advance(10);
  EXPECT_EQ(ShellDriver::count_named(*scene, Preloader::kNoticeName), 1);
  const std::string quit = "mainScene_mc/notice/" + std::string(Preloader::kQuitName);
  EXPECT_TRUE(d.find(quit)->button_mode());
  EXPECT_EQ(d.platform().quit_calls, 0);
  ASSERT_TRUE(d.click(quit));
  EXPECT_EQ(d.platform().quit_calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Intros, StuckLauncher,
    ::testing::Values(BrokenIntro{"Missing", [](const ScratchPackage& p) { p.remove("intro.movie"); }, "is missing"},
                      BrokenIntro{"OverTheMovieLimit",
                                  [](const ScratchPackage& p) { p.write("intro.movie", std::string(9 << 20, ' ')); },
                                  "larger than the 8 MiB limit"},
                      BrokenIntro{"NotAMovie", [](const ScratchPackage& p) { p.write("intro.movie", "{ \"format\": oops"); },
                                  "intro.movie:1:"}),
    [](const ::testing::TestParamInfo<BrokenIntro>& p) { return std::string(p.param.name); });

TEST(StuckLauncherNot, AnIntroThatLoadsNeverShowsTheNotice) {
  ::testing::internal::CaptureStderr();
  ShellDriver d;
  ASSERT_NE(d.open("main"), nullptr);
  d.settle();
  d.advance(10);
  const std::string stderr_text = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(d.child_names("mainScene_mc"), std::vector<std::string>{"loader"});
  EXPECT_EQ(stderr_text.find(Preloader::cant_start_reason()), std::string::npos) << stderr_text;
  EXPECT_FALSE(d.log_contains(Preloader::cant_start_reason()));
  EXPECT_TRUE(d.find("mainScene_mc")->behaviour_as<Preloader>()->notice().expired());
}

}  // namespace
}  // namespace course::testing
