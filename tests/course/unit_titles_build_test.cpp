// The unit titles flow from the unit files to the screens: the builder writes them into the
// menu's and the unit tab screens' clips, which show them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/unit_titles.hpp"
#include "tests/course/course_build_fixture.hpp"
#include "tests/course/course_fixture.hpp"
#include "tools/course-build/course_builder.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/course_movies.hpp"

namespace {

using namespace course_test;
using namespace coursebuild;

// Opens a unit from the menu page shown and returns the title its tab screen shows, then goes
// back to the menu.
std::string tab_title(media::testing::Driver& d, const std::string& button, const std::string& return_button) {
  if (!d.click("mainMenu_mc/" + button)) return "(no button " + button + ")";
  d.settle();
  const std::string title = d.text("mainTab_mc/unitText/txt1");
  d.click("mainTab_mc/" + return_button);
  d.settle();
  return title;
}

void retitle(const fs::path& source, int unit, const std::string& key, const std::string& title) {
  const fs::path file = source / ("units/unit" + std::to_string(unit) + ".json");
  auto doc = read_json(file);
  doc[key] = title;
  write_json(file, doc);
}

TEST(UnitTitlesBuild, AUnitRetitledInItsFileShowsOnTheMenuAndOnItsTabScreen) {
  if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  const fs::path source = copy_of_course("retitled-course");
  retitle(source, 7, "title", "Our Pets");
  // A title of the menu's own: the tab screen keeps the unit's title.
  retitle(source, 17, "menu_title", "My Best Friends");
  const fs::path out = fresh_folder("retitled-package") / "content";
  build_course(build_options(source, out));

  auto d = open_course_at_menu(out);
  ASSERT_NE(d, nullptr) << "the built course does not reach its menu";
  EXPECT_EQ(d->text("mainMenu_mc/btnUnit6/unitTxt"), "Our Pets");
  EXPECT_EQ(d->text("mainMenu_mc/btnUnit5/unitTxt"), "In the Field");
  EXPECT_EQ(tab_title(*d, "btnUnit6", "returnBtn1"), "Our Pets");
  ASSERT_TRUE(d->click("mainMenu_mc/next_mc"));
  EXPECT_EQ(d->text("mainMenu_mc/btnUnitt16/unitTxtt"), "My Best Friends");
  EXPECT_EQ(tab_title(*d, "btnUnitt16", "returnBtn"), "Me and Friends");
  for (const auto& line : d->log()) EXPECT_EQ(line.find("unitTitles"), std::string::npos) << line;
}

// The sample course's unit files give the titles the screens have always shown: the menu's
// differ from the tab screens' at units 17 and 23, by the units' `menu_title`.
TEST(UnitTitlesBuild, TheSampleCoursesTitlesAreTheOnesItsScreensShowedBefore) {
  if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  const Course course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  ASSERT_EQ(course.units.size(), course::menu_unit_titles().size());
  for (const auto& unit : course.units) {
    EXPECT_EQ(unit.menu_title, course::menu_unit_titles()[static_cast<std::size_t>(unit.number - 1)]) << unit.number;
    EXPECT_EQ(unit.title, course::tab_unit_titles()[static_cast<std::size_t>(unit.number)]) << unit.number;
  }
}

TEST(UnitTitlesBuild, ATitleTooLongForItsFieldStopsTheBuildNamingTheUnitFile) {
  if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  const std::string long_title =
      "Our Pets and All the Friends We Meet on the Long Way to School and Back Home Again in the Evening";
  struct Case {
    const char* key;
    std::function<void(const Course&)> build;
    std::string error;
  };
  const std::vector<Case> cases{
      {"title", [](const Course& c) { build_unit_tab(c, 1); }, "unit7.json: title: \"" + long_title + "\" is too long"},
      {"menu_title", [](const Course& c) { build_menu(c); }, "unit7.json: menu_title: \"" + long_title + "\" is too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const fs::path source = copy_of_course("long-title");
    retitle(source, 7, c.key, long_title);
    const Course course = load_course(source, COURSE_PICTURES_DIR);
    try {
      c.build(course);
      ADD_FAILURE() << "the build went on";
    } catch (const CourseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

}  // namespace
