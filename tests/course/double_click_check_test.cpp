/*
 * Tries check_double_clicks on tiny movies made in memory, where the place of each button is known
 * to the pixel. The rules link a button on one screen to the screen it opens and name an exit
 * button there; the check throws CourseError when the two lie over each other. The last test runs
 * the same check with the sample course's own screens and rules.
 */
#include <gtest/gtest.h>

#include "course_fixture.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/double_click_check.hpp"
#include "tools/course-build/art.hpp"
#include "tools/course-build/movie_builder.hpp"

namespace {

using namespace coursebuild;

// A screen of one button: a 100 x 60 plate placed at (x, y) inside the screen clip, itself
// placed at (20, 10) in the root.
PackageMovie one_button_screen(const std::string& path, const std::string& button, double x, double y) {
  // Offsets add up along the way from the root, so a button at (1100, 0) covers x 1120..1220 and y
  // 10..70 on the stage.
  MovieBuilder m;
  m.add_symbol("Root", {{"children", {art::instance("screen_mc", "Screen", 20, 10)}}});
  m.add_symbol("Screen", {{"children", {art::instance(button, "Plate", x, y)}}});
  m.add_symbol("Plate", {{"children", {art::rect(0, 0, 100, 60, "#ffffff")}}});
  return m.finish(path, "Root");
}

// The smallest rule set that can fail: back_btn on "tab" opens "menu", whose exit_btn counts as
// reach times its size.
DoubleClickRules back_and_exit(double reach) {
  DoubleClickRules rules;
  rules.links.push_back({{"tab", "back_btn", 1}, "menu"});
  rules.exits.push_back({"menu", "exit_btn", reach});
  return rules;
}

// The two plates share x 1170..1220 and y 30..70. The message must give both movies, buttons and
// areas, so that the author can see which to move.
TEST(DoubleClickCheck, AButtonOverTheExitOfTheScreenItOpensIsRefusedByName) {
  const std::vector<PackageMovie> movies{one_button_screen("tab", "back_btn", 1100, 0),
                                         one_button_screen("menu", "exit_btn", 1150, 20)};
  try {
    check_double_clicks(movies, back_and_exit(1));
    FAIL() << "an overlap was let through";
  } catch (const CourseError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("tab.movie: back_btn (x 1120..1220, y 10..70)"), std::string::npos) << message;
    EXPECT_NE(message.find("menu.movie: exit_btn (x 1170..1270, y 30..90)"), std::string::npos) << message;
    EXPECT_NE(message.find("double click"), std::string::npos) << message;
  }
}

TEST(DoubleClickCheck, ButtonsApartPassUnlessTheExitGrowsOntoTheOther) {
  // The exit ends 10 px left of the button at rest; grown to 1.5 about its top-left origin it
  // reaches 40 px over it.
  const std::vector<PackageMovie> movies{one_button_screen("tab", "back_btn", 0, 0),
                                         one_button_screen("menu", "exit_btn", -110, 0)};
  // At rest the exit covers x -90..10 and the button starts at 20. At 1.5 the exit is 150 wide and
  // ends at 60, past the button's left edge.
  EXPECT_NO_THROW(check_double_clicks(movies, back_and_exit(1)));
  EXPECT_THROW(check_double_clicks(movies, back_and_exit(1.5)), CourseError);
}

// A rule whose button or movie isn't found must throw. If it were passed over, renaming a button
// would quietly switch its check off.
TEST(DoubleClickCheck, RulesNamingWhatThePackageLacksAreRefused) {
  const std::vector<PackageMovie> movies{one_button_screen("tab", "back_btn", 0, 0),
                                         one_button_screen("menu", "quit_btn", 500, 500)};
  EXPECT_THROW(check_double_clicks(movies, back_and_exit(1)), CourseError) << "no exit_btn in menu";
  EXPECT_THROW(check_double_clicks({movies[0]}, back_and_exit(1)), CourseError) << "no menu movie";
}

TEST(DoubleClickCheck, TheSampleCoursePasses) {
  if (!course_test::have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  const Course course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  // Built straight from the source, so this test doesn't need a finished package. Every screen the
  // sample's rules name has to be in this list, or the check throws for that reason alone.
  std::vector<PackageMovie> movies{build_intro(course), build_menu(course), build_review_screen(course),
                                   build_song_screen(course)};
  for (int page = 1; page <= 5; ++page) movies.push_back(build_unit_tab(course, page));
  EXPECT_NO_THROW(check_double_clicks(movies, sample_double_click_rules()));
}

}  // namespace
