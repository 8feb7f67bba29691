// The checker on the course's own unit titles (`unitTitles` of the menu and the unit tab
// screens): what the screens would not use, and screens that would disagree.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "checker_test_support.hpp"
#include "package_layout.hpp"
#include "shell/content_paths.hpp"
#include "tools/content-check/package_checker.hpp"

namespace fs = std::filesystem;

namespace {

using checker_test::joined;
using checker_test::rewrite;

std::string titles_json(int count, const std::string& seventh = "\"Our Pets\"") {
  std::string out = "[";
  for (int unit = 1; unit <= count; ++unit)
    out += std::string(unit > 1 ? ", " : "") + (unit == 7 ? seventh : "\"Unit " + std::to_string(unit) + "\"");
  return out + "]";
}

void give_menu(const PackageLayout& p, const std::string& value) {
  rewrite(p.file("menu1.movie"), "\"class\": \"U1menu\",", "\"class\": \"U1menu\", \"settings\": {\"unitTitles\": " + value + "},");
}

void give_tab(const PackageLayout& p, int page, const std::string& value) {
  rewrite(p.file(course::paths::unit_tab(page) + ".movie"), "\"settings\": {", "\"settings\": {\"unitTitles\": " + value + ", ");
}

void give_every_screen(const PackageLayout& p, const std::string& value) {
  give_menu(p, value);
  for (int page = 1; page <= 5; ++page) give_tab(p, page, value);
}

std::vector<std::string> check(const PackageLayout& p) { return content_check::PackageChecker(p.root(), "main").run().lines(); }

TEST(UnitTitlesCheck, TitlesOnTheMenuAndEveryUnitTabScreenAreClean) {
  PackageLayout package;
  give_every_screen(package, titles_json(45));
  const auto lines = check(package);
  EXPECT_TRUE(lines.empty()) << joined(lines);
}

// A list the screens would not use gives one line, the screen's own words for why.
TEST(UnitTitlesCheck, AListTheScreenCantUseIsReportedWithTheScreensReason) {
  struct Case {
    const char* what;
    std::string value;
    std::string line;
  };
  const std::string menu = "menu1.movie: symbol Menu: setting unitTitles ";
  const std::string instead = ", so the screen shows its built-in titles instead";
  const std::vector<Case> cases{
      {"one title short", titles_json(44), menu + "holds 44 titles for the 45 units (unit 1 first)" + instead},
      {"one too many", titles_json(46), menu + "holds 46 titles for the 45 units (unit 1 first)" + instead},
      {"a number for a title", titles_json(45, "7"), menu + "entry 6 (unit 7) is not a text" + instead},
      {"an empty title", titles_json(45, "\"\""), menu + "entry 6 (unit 7) is empty" + instead},
      {"one text", "\"Our Pets\"", menu + "must be a list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PackageLayout package;
    give_every_screen(package, titles_json(45));
    rewrite(package.file("menu1.movie"), "\"unitTitles\": " + titles_json(45), "\"unitTitles\": " + c.value);
    const auto lines = check(package);
    ASSERT_EQ(lines.size(), 1u) << joined(lines);
    EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << joined(lines);
  }
}

// A title is drawn into its field as the screen writes it, by the player's own rasteriser: one
// too long for the field is named where it runs onto a second line, on the menu and on the tab
// screen of its page only.
TEST(UnitTitlesCheck, ATitleThatRunsOntoASecondLineInItsFieldIsNamed) {
  PackageLayout package;
  const std::string title = "Our Pets and All the Friends We Meet on the Long Way to School";
  give_every_screen(package, titles_json(45, "\"" + title + "\""));
  const auto lines = check(package);
  const std::string runs = "the title of unit 7, \"" + title + "\", runs onto a second line in its field (";
  ASSERT_EQ(lines.size(), 2u) << joined(lines);
  EXPECT_EQ(lines[0].rfind("menu1.movie: symbol Menu: child btnUnit6/unitTxt: " + runs, 0), 0u) << joined(lines);
  EXPECT_EQ(lines[1].rfind("unitTab.movie: symbol TabClip: child unitText/txt1: " + runs, 0), 0u) << joined(lines);
}

// Titles on some of the six screens only: a unit's title would change between its button and
// its screen. Each screen without them is named.
TEST(UnitTitlesCheck, ScreensWithoutTheTitlesTheOthersCarryAreNamed) {
  const std::string missing = "setting unitTitles is missing, so this screen shows the built-in unit titles while ";
  {
    PackageLayout package;
    give_menu(package, titles_json(45));
    const auto lines = check(package);
    ASSERT_EQ(lines.size(), 5u) << joined(lines);
    for (int page = 1; page <= 5; ++page)
      EXPECT_EQ(lines[static_cast<std::size_t>(page - 1)],
                course::paths::unit_tab(page) + ".movie: symbol TabClip: " + missing + "menu1.movie shows the course's own");
  }
  {
    PackageLayout package;
    for (int page = 2; page <= 5; ++page) give_tab(package, page, titles_json(45));
    const auto lines = check(package);
    const std::vector<std::string> expected{"menu1.movie: symbol Menu: " + missing + "unitTab1.movie shows the course's own",
                                            "unitTab.movie: symbol TabClip: " + missing + "unitTab1.movie shows the course's own"};
    EXPECT_EQ(lines, expected);
  }
}

}  // namespace
