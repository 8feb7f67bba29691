// A built workbook runs in the real pager and exercises: a child who gives the right answers
// sees the good overlay on every kind of page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "exercises/register_classes.hpp"
#include "media/clip.hpp"
#include "media/symbol.hpp"
#include "media/testing/driver.hpp"
#include "shell/register_classes.hpp"
#include "tests/pages/course_fixture.hpp"

namespace pagestest {
namespace {

namespace fs = std::filesystem;

class WinAPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the process too: other build trees run the same tests at the same time.
    root_ = fs::temp_directory_path() / ("pages-win-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes the unit's workbook into a package of its own and opens it as the top movie.
  media::testing::Driver& open_workbook(int unit) {
    const std::string path = workbook_path(unit);
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / (path + ".movie")) << built_course().built.at(path).document.dump(1);
    driver_ = std::make_unique<media::testing::Driver>(root_, [](media::ClassRegistry& r) {
      course::register_exercise_classes(r);
      course::register_shell_classes(r);
    });
    EXPECT_TRUE(driver_->open(path)) << "workbook of unit " << unit << " did not open";
    return *driver_;
  }

  const nlohmann::json& settings_of_page(int unit, int page) {
    return built_course().built.at(workbook_path(unit)).document["symbols"]["Page" + std::to_string(page) +
                                                                           "Exercise"]["settings"];
  }

  bool shows_overlay(const char* symbol) {
    media::Clip* exercise = driver_->find("exe_b");
    if (!exercise) return false;
    for (const auto& child : exercise->children())
      if (child->symbol() && child->symbol()->name == symbol) return true;
    return false;
  }

  fs::path root_;
  std::unique_ptr<media::testing::Driver> driver_;
};

TEST_F(WinAPage, ChoicePageWithAWrongTryThenTheRightAnswers) {
  auto& d = open_workbook(11);
  const auto key = settings_of_page(11, 1)["rightAns"];
  const int choices = settings_of_page(11, 1)["numOfChoices"];
  // First every row wrong: the try-again overlay comes, and its close button takes it away.
  for (std::size_t r = 0; r < key.size(); ++r) {
    const int wrong = std::stoi(key[r].get<std::string>()) % choices + 1;
    ASSERT_TRUE(d.click("exe_b/ch" + std::to_string(r + 1) + std::to_string(wrong)));
  }
  ASSERT_TRUE(d.click("exe_b/checkBtn"));
  ASSERT_TRUE(shows_overlay("Wrong"));
  ASSERT_TRUE(d.click("exe_b/exitTry"));
  EXPECT_FALSE(shows_overlay("Wrong"));
  for (std::size_t r = 0; r < key.size(); ++r)
    ASSERT_TRUE(d.click("exe_b/ch" + std::to_string(r + 1) + key[r].get<std::string>()));
  ASSERT_TRUE(d.click("exe_b/checkBtn"));
  EXPECT_TRUE(shows_overlay("Good"));
  EXPECT_FALSE(shows_overlay("Wrong"));
}

TEST_F(WinAPage, PickAllPageAfterTurningThePage) {
  auto& d = open_workbook(19);
  ASSERT_TRUE(d.click("next_mc"));
  for (const auto& item : settings_of_page(19, 2)["rightAns"])
    ASSERT_TRUE(d.click("exe_b/" + item.get<std::string>()));
  ASSERT_TRUE(d.click("exe_b/checkBtn"));
  EXPECT_TRUE(shows_overlay("Good"));
}

TEST_F(WinAPage, MatchPageWithLinesByDraggingEveryWordOntoItsPicture) {
  auto& d = open_workbook(3);
  ASSERT_TRUE(d.click("next_mc"));
  ASSERT_TRUE(settings_of_page(3, 2)["lines"].get<bool>());
  const int pairs = settings_of_page(3, 2)["pairs"];
  for (int i = 0; i < pairs; ++i)
    ASSERT_TRUE(d.drag_onto("exe_b/drag" + std::to_string(i), "exe_b/drop" + std::to_string(i)));
  ASSERT_TRUE(d.click("exe_b/checkBtn"));
  EXPECT_TRUE(shows_overlay("Good"));
}

// Unit 8's try-again overlay has three frames, so its match with lines shows the answers at the
// second wrong check: every word then stands on its own picture.
TEST_F(WinAPage, MatchWithLinesRevealsTheAnswersWhenTheTriesRunOut) {
  auto& d = open_workbook(8);
  ASSERT_EQ(built_course().built.at(workbook_path(8)).document["symbols"]["Wrong"]["frames"], 3);
  ASSERT_TRUE(d.click("next_mc"));
  ASSERT_TRUE(settings_of_page(8, 2)["lines"].get<bool>());
  for (int check = 1; check <= 2; ++check) {
    ASSERT_TRUE(d.drag_by("exe_b/drag0", 0, 0)) << "a press is what lets the check button work";
    ASSERT_TRUE(d.click("exe_b/checkBtn"));
    ASSERT_TRUE(shows_overlay("Wrong"));
    ASSERT_TRUE(d.click("exe_b/exitTry"));
  }
  const int pairs = settings_of_page(8, 2)["pairs"];
  for (int i = 0; i < pairs; ++i) {
    const media::Clip* drag = d.find("exe_b/drag" + std::to_string(i));
    const media::Clip* drop = d.find("exe_b/drop" + std::to_string(i));
    ASSERT_TRUE(drag && drop);
    EXPECT_EQ(drag->x(), drop->x()) << "drag" << i;
    EXPECT_EQ(drag->y(), drop->y()) << "drag" << i;
  }
}

}  // namespace
}  // namespace pagestest

