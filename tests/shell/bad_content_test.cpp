#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "shell_test_support.hpp"

namespace course::testing {
namespace {

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

constexpr const char* root_without_tab_clip = R"({"format": "course-movie", "version": 1, "root": "Root",
  "symbols": {"Root": {"children": [{"name": "art", "shape": {"type": "rect", "width": 50, "height": 50}}]}}})";

TEST(BadContent, ATabMovieWithoutItsTabClipIsShownNotStartedAndLogged) {
  ScratchPackage package("tab-without-clip");
  package.write("unitTab1.movie", root_without_tab_clip);
  ShellDriver d(package.root());
  d.open_menu();
  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  ASSERT_TRUE(d.open_from_menu("btnUnitt13"));
  EXPECT_EQ(d.frame("mainMenu_mc"), 7);
  EXPECT_EQ(ShellDriver::movie_in(d.menu_clip().child("loader1")), "unitTab1");
  EXPECT_TRUE(d.showing("mainMenu_mc/loader1/art"));
  EXPECT_TRUE(d.log_contains("unitTab1.movie"));
  EXPECT_TRUE(d.log_contains("mainTab_mc"));
}

TEST(BadContent, ABrokenTabMovieLeavesThePageSlotEmpty) {
  ScratchPackage package("broken-tab");
  package.write("unitTab.movie", "{ \"format\": \"course-movie\", ");
  ShellDriver d(package.root());
  d.open_menu();
  ASSERT_TRUE(d.open_from_menu("btnUnit4"));
  EXPECT_EQ(d.frame("mainMenu_mc"), 6);
  EXPECT_EQ(ShellDriver::movie_in(d.menu_clip().child("loader")), "");
  EXPECT_TRUE(d.log_contains("unitTab"));
}

TEST(BadContent, AMissingMenuButtonIsLoggedAndTheOthersWork) {
  ScratchPackage package("missing-button");
  std::string menu = read_file(package.root() / "menu1.movie");
  const std::string name = "\"btnUnitt13\"";
  ASSERT_NE(menu.find(name), std::string::npos);
  menu.replace(menu.find(name), name.size(), "\"decoration\"");
  package.write("menu1.movie", menu);
  ShellDriver d(package.root());
  d.open_menu();
  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  EXPECT_TRUE(d.log_contains("has no child btnUnitt13"));
  EXPECT_EQ(d.text("mainMenu_mc/btnUnitt14/txtt"), "15") << "a missing button shifted the numbers";
  ASSERT_TRUE(d.open_from_menu("btnUnitt14"));
  EXPECT_EQ(d.tab_in("loader1")->ii, 15);
}

TEST(BadContent, AWrongTabSettingIsLoggedAndTheDefaultUsed) {
  ScratchPackage package("wrong-setting");
  std::string tab = read_file(package.root() / "unitTab1.movie");
  const std::string setting = "\"TabNum\": 3";
  ASSERT_NE(tab.find(setting), std::string::npos);
  tab.replace(tab.find(setting), setting.size(), "\"TabNum\": \"three\"");
  package.write("unitTab1.movie", tab);
  ShellDriver d(package.root());
  d.open_menu();
  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  ASSERT_TRUE(d.open_from_menu("btnUnitt13"));
  EXPECT_TRUE(d.log_contains("setting TabNum is not a number"));
  EXPECT_EQ(d.tab_in("loader1")->TabNum, 3);
  EXPECT_EQ(d.find("mainTab_mc/btnTab2")->handler_count(media::MouseEventType::Click), 1u);
}

TEST(BadContent, ATabScreenOutsideTheMenuLogsItsReturnButton) {
  ShellDriver d;
  ASSERT_NE(d.open("unitTab1"), nullptr);
  auto* tab = d.find("mainTab_mc")->behaviour_as<mainUnitTab_1>();
  tab->ii = 14;
  tab->init();
  d.settle();
  EXPECT_TRUE(d.log_contains("inside a menu"));
  ASSERT_TRUE(d.click("mainTab_mc/returnBtn"));
  EXPECT_TRUE(d.log_contains("no unit menu three parents up"));
}

}  // namespace
}  // namespace course::testing
