// The course's own unit titles, carried by the menu's and the unit tab screens' clips as the
// setting `unitTitles`; without it (every other test's fixture) the built-in titles show.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "shell/content_paths.hpp"
#include "shell/menu_page_row.hpp"
#include "shell/unit_titles.hpp"
#include "shell_test_support.hpp"

namespace course::testing {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("fixture lacks " + from);
  return text.replace(at, from.size(), to);
}

std::string json_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (const auto& t : texts) out += (out.size() > 1 ? ", \"" : "\"") + t + "\"";
  return out + "]";
}

// A copy of the shell's fixture package whose menu and five unit tab screens carry `value`
// (JSON text) as their `unitTitles`.
class TitledPackage {
 public:
  TitledPackage(std::string_view name, const std::string& value) : package_(name) {
    const std::string setting = "\"" + std::string(kUnitTitlesSetting) + "\": " + value;
    const std::string menu = read_file(shell_fixtures() / "menu1.movie");
    package_.write("menu1.movie", replaced(menu, "\"class\": \"U1menu\",",
                                           "\"class\": \"U1menu\", \"settings\": {" + setting + "},"));
    for (int page = kFirstPage; page <= kLastPage; ++page) {
      const std::string file = paths::unit_tab(page) + ".movie";
      package_.write(file, replaced(read_file(shell_fixtures() / file), "\"settings\": {", "\"settings\": {" + setting + ", "));
    }
  }
  const std::filesystem::path& root() const { return package_.root(); }

 private:
  ScratchPackage package_;
};

std::vector<std::string> garden_titles() {
  std::vector<std::string> titles;
  for (int unit = 1; unit <= paths::kUnitCount; ++unit) titles.push_back("Garden Walk " + std::to_string(unit));
  titles[6] = "Our Pets";
  return titles;
}

void go_to_page(ShellDriver& d, int page) {
  while (d.menu_clip().current_frame() < page) ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  while (d.menu_clip().current_frame() > page) ASSERT_TRUE(d.click("mainMenu_mc/back_mc"));
}

// What the unit buttons of a page show, as "number title".
std::vector<std::string> shown_on_page(ShellDriver& d, const MenuPageRow& row) {
  std::vector<std::string> out;
  for (int k = row.first_index; k < row.review_index; ++k) {
    const std::string button = "mainMenu_mc/" + std::string(row.prefix) + std::to_string(k) + "/";
    out.push_back(d.text(button + std::string(row.number_field)) + " " + d.text(button + std::string(row.title_field)));
  }
  return out;
}

std::vector<std::string> expected_on_page(const MenuPageRow& row, const std::vector<std::string>& titles) {
  std::vector<std::string> out;
  for (int k = row.first_index; k < row.review_index; ++k)
    out.push_back(std::to_string(k + 1) + " " + titles[static_cast<std::size_t>(k)]);
  return out;
}

// Opens `unit` from its page and returns the title its tab screen shows.
std::string tab_title_of(ShellDriver& d, int unit) {
  const MenuPageRow& row = kMenuPageRows[static_cast<std::size_t>((unit - 1) / 10)];
  go_to_page(d, row.page);
  if (!d.open_from_menu(std::string(row.prefix) + std::to_string(unit - 1))) return "(unit button not clickable)";
  if (!d.tab_in(row.slot_name)) return "(no tab screen)";
  const std::string title = d.text("mainTab_mc/unitText/txt1");
  d.click("mainTab_mc/" + std::string(row.page == 1 ? "returnBtn1" : "returnBtn"));
  return title;
}

int lines_with(const ShellDriver& d, std::string_view fragment) {
  int n = 0;
  for (const auto& l : d.log()) n += l.find(fragment) != std::string::npos;
  return n;
}

TEST(UnitTitles, TheMenuAndTheTabScreensShowTheTitlesTheirClipsCarry) {
  const std::vector<std::string> titles = garden_titles();
  TitledPackage package("course-titles", json_list(titles));
  ShellDriver d(package.root());
  d.open_menu();
  for (const MenuPageRow& row : kMenuPageRows) {
    SCOPED_TRACE("page " + std::to_string(row.page));
    go_to_page(d, row.page);
    EXPECT_EQ(shown_on_page(d, row), expected_on_page(row, titles));
  }
  // A unit of every page, each on the tab screen of its page; back on page 1, its titles again.
  for (int unit : {7, 17, 23, 38, 45}) EXPECT_EQ(tab_title_of(d, unit), titles[static_cast<std::size_t>(unit - 1)]);
  go_to_page(d, kFirstPage);
  EXPECT_EQ(shown_on_page(d, kMenuPageRows[0]), expected_on_page(kMenuPageRows[0], titles));
  EXPECT_EQ(lines_with(d, std::string(kUnitTitlesSetting)), 0);
}

// A setting the screens can't use leaves the built-in titles, exactly as without it, and says
// why once per clip, naming the movie and the clip.
TEST(UnitTitles, ASettingThatCantBeUsedShowsTheBuiltInTitlesWithOneLine) {
  std::vector<std::string> short_list = garden_titles();
  short_list.pop_back();
  const std::string fourty_five = json_list(garden_titles());
  struct Case {
    const char* what;
    std::string value;
    std::string problem;
  };
  const std::vector<Case> cases{
      {"one text", "\"Our Pets\"", "is not a list of texts, one title for each unit"},
      {"one title short", json_list(short_list), "holds 44 titles for the 45 units (unit 1 first)"},
      {"a number among the titles", replaced(fourty_five, "\"Our Pets\"", "7"), "entry 6 (unit 7) is not a text"},
      {"an empty title", replaced(fourty_five, "\"Our Pets\"", "\" \""), "entry 6 (unit 7) is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TitledPackage package("bad-titles", c.value);
    ShellDriver d(package.root());
    d.open_menu();
    go_to_page(d, 2);
    go_to_page(d, kFirstPage);
    EXPECT_EQ(shown_on_page(d, kMenuPageRows[0]), expected_on_page(kMenuPageRows[0], menu_unit_titles()));
    EXPECT_EQ(tab_title_of(d, 7), "You and I");
    EXPECT_EQ(tab_title_of(d, 17), "Me and Friends");
    go_to_page(d, 2);
    EXPECT_EQ(shown_on_page(d, kMenuPageRows[1]), expected_on_page(kMenuPageRows[1], menu_unit_titles()));
    const std::string line = "setting unitTitles " + c.problem + "; the built-in titles show";
    EXPECT_EQ(lines_with(d, "menu1.movie: root/mainMenu_mc: " + line), 1);
    EXPECT_EQ(lines_with(d, "unitTab.movie: root/mainMenu_mc/loader/root/mainTab_mc: " + line), 1);
    EXPECT_EQ(lines_with(d, "unitTab1.movie: root/mainMenu_mc/loader1/root/mainTab_mc: " + line), 1);
    EXPECT_EQ(lines_with(d, line), 3) << ::testing::PrintToString(d.log());
  }
}

}  // namespace
}  // namespace course::testing
