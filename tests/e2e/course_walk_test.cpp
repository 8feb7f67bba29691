// The built sample course, run headless through the real screens: start-up, every unit's tab
// screen and poster, every workbook page and review tried wrong once and then won, and back to
// the menu each time.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "exercises/register_classes.hpp"
#include "media/loader_slot.hpp"
#include "media/symbol.hpp"
#include "media/testing/driver.hpp"
#include "poster/register_classes.hpp"
#include "shell/register_classes.hpp"

namespace {

using media::Clip;

void register_all(media::ClassRegistry& r) {
  course::register_shell_classes(r);
  course::register_exercise_classes(r);
  course::register_poster_classes(r);
}

struct Course : media::testing::Driver {
  Course() : Driver(COURSE_PACKAGE, register_all) {}

  // Launcher, preloader, intro animation, skip: the menu's page 1.
  void start() {
    ASSERT_NE(open(COURSE_LAUNCHER), nullptr);
    settle();
    advance(7);
    ASSERT_TRUE(click("skip_btn"));
    settle();
    ASSERT_NE(find("mainMenu_mc"), nullptr);
  }

  int menu_page() const { return find("mainMenu_mc")->current_frame(); }

  // From the menu page shown, to the page of unit n, and a click on its button.
  void open_unit(int n) {
    int page = (n - 1) / 10 + 1;
    while (menu_page() < page) ASSERT_TRUE(click("next_mc"));
    while (menu_page() > page) ASSERT_TRUE(click("back_mc"));
    std::string button = "btnUnit" + std::string(static_cast<std::size_t>(page - 1), 't') + std::to_string(n - 1);
    ASSERT_TRUE(click("mainMenu_mc/" + button)) << button;
    settle();
    ASSERT_NE(find("mainTab_mc"), nullptr) << "unit " << n;
  }

  void return_to_menu() {
    Clip* tab = find("mainTab_mc");
    ASSERT_NE(tab, nullptr);
    const char* button = tab->child("returnBtn1") ? "mainTab_mc/returnBtn1" : "mainTab_mc/returnBtn";
    ASSERT_TRUE(click(button));
    settle();
    EXPECT_EQ(find("mainTab_mc"), nullptr) << "the tab screen is gone";
  }

  static Clip* overlay(const Clip& exercise, std::string_view symbol) {
    for (const auto& c : exercise.children())
      if (c->symbol() && c->symbol()->name == symbol) return c.get();
    return nullptr;
  }

  // The answers a walk gives each exercise kind: a wrong one, then every right one. A kind the
  // registry lists without answers here fails EveryExerciseKindHasAnswersToWalkIt.
  struct Answers {
    bool (Course::*wrong)(Clip&);
    bool (Course::*right)(Clip&);
  };
  static const std::map<std::string, Answers>& answers() {
    static const std::map<std::string, Answers> table = {
        {"ChoiceExercise", {&Course::wrong_choice, &Course::right_choices}},
        {"MatchExercise", {&Course::wrong_match, &Course::right_matches}},
        {"PickAllExercise", {&Course::wrong_pick, &Course::right_picks}},
    };
    return table;
  }

  static media::Value setting_of(const Clip& ex, const char* name) {
    auto it = ex.symbol()->settings.find(name);
    return it == ex.symbol()->settings.end() ? media::Value() : it->second;
  }

  bool wrong_choice(Clip& ex) {
    auto key = setting_of(ex, "rightAns").as_strings();
    Clip* wrong = key.empty() ? nullptr : ex.child(std::string("ch1") + (key[0] == "1" ? "2" : "1"));
    return wrong && click(*wrong);
  }
  // A press and a release in place is an answer that leaves every item at home.
  bool wrong_match(Clip& ex) {
    Clip* drag = ex.child("drag0");
    auto p = drag ? point_on(*drag) : std::nullopt;
    if (!p) return false;
    click_at(*p);
    return true;
  }
  bool wrong_pick(Clip& ex) {
    auto right = setting_of(ex, "rightAns").as_strings();
    Clip* wrong = nullptr;
    for (int k = 0; !wrong; ++k) {
      std::string name = "ch" + std::to_string(k);
      if (!ex.child(name)) break;
      if (std::find(right.begin(), right.end(), name) == right.end()) wrong = ex.child(name);
    }
    return wrong && click(*wrong);
  }
  bool right_choices(Clip& ex) {
    auto key = setting_of(ex, "rightAns").as_strings();
    for (std::size_t r = 0; r < key.size(); ++r) {
      Clip* ch = ex.child("ch" + std::to_string(r + 1) + key[r]);
      if (!ch || !click(*ch)) return false;
    }
    return true;
  }
  bool right_matches(Clip& ex) {
    for (int i = 0; i < setting_of(ex, "pairs").as_int(); ++i) {
      Clip* drag = ex.child("drag" + std::to_string(i));
      Clip* drop = ex.child("drop" + std::to_string(i));
      if (!drag || !drop || !drag_onto(*drag, *drop)) return false;
    }
    return true;
  }
  bool right_picks(Clip& ex) {
    for (const auto& name : setting_of(ex, "rightAns").as_strings()) {
      Clip* item = ex.child(name);
      if (!item || !click(*item)) return false;
    }
    return true;
  }

  // The right or the wrong answers of the exercise's kind, and a click on the check.
  bool answer_and_check(Clip& ex, bool right) {
    auto way = answers().find(ex.symbol()->class_name);
    if (way == answers().end()) return false;
    if (!(this->*(right ? way->second.right : way->second.wrong))(ex)) return false;
    Clip* check = ex.child("checkBtn");
    return check && click(*check);
  }

  // One wrong answer and a check: the try-again overlay shows its frame 2 on top, and its close
  // button takes it off. Returns whether all of that happened.
  bool try_wrong(Clip& ex) {
    if (!answer_and_check(ex, false)) return false;
    Clip* overlay_shown = overlay(ex, "Wrong");
    if (!overlay_shown || overlay_shown->current_frame() != 2) return false;
    if (ex.children().back().get() != overlay_shown) return false;
    Clip* close = overlay_shown->child("exitTry");
    if (!close || !click(*close)) return false;
    return overlay(ex, "Wrong") == nullptr;
  }

  // Gives every right answer, checks, and closes the good overlay. Returns whether it was won.
  bool win(Clip& ex) {
    if (!answer_and_check(ex, true)) return false;
    Clip* good = overlay(ex, "Good");
    if (!good) return false;
    Clip* close = good->child("exitTry");
    if (!close || !click(*close)) return false;
    return overlay(ex, "Good") == nullptr;
  }

  // The exercise clips shown in the tab screen's content area: clips of every kind the class
  // registry lists.
  std::vector<Clip*> exercises() const {
    const std::vector<std::string>& kinds = course::exercise_kinds();
    std::vector<Clip*> out;
    std::function<void(Clip&)> walk = [&](Clip& c) {
      if (c.symbol() && std::find(kinds.begin(), kinds.end(), c.symbol()->class_name) != kinds.end()) out.push_back(&c);
      for (const auto& k : c.children()) walk(*k);
    };
    if (Clip* area = find("mainTab_mc/loader")) walk(*area);
    return out;
  }
};

TEST(SampleCourse, EveryExerciseKindHasAnswersToWalkIt) {
  ASSERT_FALSE(course::exercise_kinds().empty());
  for (const std::string& kind : course::exercise_kinds()) EXPECT_EQ(Course::answers().count(kind), 1u) << kind;
}

TEST(SampleCourse, StartsFullScreenAndHandsOverToPageOneOfTheMenu) {
  Course d;
  d.start();
  EXPECT_EQ(d.platform().full_screen_calls, 1);
  EXPECT_EQ(d.text("mainMenu_mc/btnUnit0/txt"), "1");
  EXPECT_EQ(d.text("mainMenu_mc/btnUnit0/unitTxt"), "I Am");
  EXPECT_EQ(d.text("mainMenu_mc/btnUnit9/txt"), "10");
  EXPECT_DOUBLE_EQ(d.find("mainMenu_mc/back_mc")->brightness(), -0.3);
}

TEST(SampleCourse, EveryUnitShowsItsPosterAndEveryWorkbookPageCanBeWon) {
  Course d;
  d.start();
  for (int n = 1; n <= 45; ++n) {
    SCOPED_TRACE("unit " + std::to_string(n));
    d.open_unit(n);
    EXPECT_EQ(d.text("mainTab_mc/unitText/txt0"), std::to_string(n));
    std::string folder = "contents/mainScenes/units/unit" + std::to_string(n) + "/";
    EXPECT_EQ(d.sound().now_playing(), (std::vector<std::string>{folder + "sounds/add-U.mp3"}));
    ASSERT_TRUE(d.press("btn0"));
    d.release("btn0");
    EXPECT_EQ(d.sound().now_playing(), (std::vector<std::string>{folder + "sounds/poster/word0.mp3"}));
    EXPECT_TRUE(d.sound().missing().empty());

    Clip* workbook_tab = d.find("mainTab_mc/btnTab1");
    ASSERT_NE(workbook_tab, nullptr);
    if (n == 25) {
      EXPECT_FALSE(workbook_tab->visible());
    } else {
      ASSERT_TRUE(d.click("mainTab_mc/btnTab1"));
      d.settle();
      Clip* pager = d.find("container_mc");
      ASSERT_NE(pager, nullptr);
      int pages = pager->total_frames();
      for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(pager->current_frame(), page);
        auto shown = d.exercises();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(d.try_wrong(*shown[0])) << shown[0]->symbol()->name;
        EXPECT_TRUE(d.win(*shown[0])) << shown[0]->symbol()->name;
        if (page < pages) {
          ASSERT_TRUE(d.click("container_mc/next_mc"));
        }
      }
    }
    d.return_to_menu();
    EXPECT_EQ(d.menu_page(), (n - 1) / 10 + 1);
  }
  EXPECT_FALSE(d.log_contains("unknown class"));
  EXPECT_FALSE(d.log_contains("missing"));
}

TEST(SampleCourse, EveryReviewCanBeWonAndReturnsToPageOne) {
  Course d;
  d.start();
  ASSERT_TRUE(d.click("mainMenu_mc/next_mc"));
  ASSERT_TRUE(d.click("mainMenu_mc/review"));
  d.settle();
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE("review " + std::to_string(k + 1));
    ASSERT_TRUE(d.click("mainTab_mc/btnTab" + std::to_string(k)));
    d.settle();
    // A long review is turned like a workbook; a short one has no pager.
    Clip* pager = d.find("container_mc");
    const int pages = pager ? pager->total_frames() : 1;
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      auto shown = d.exercises();
      ASSERT_FALSE(shown.empty());
      for (Clip* ex : shown) {
        EXPECT_TRUE(d.try_wrong(*ex)) << ex->symbol()->name;
        EXPECT_TRUE(d.win(*ex)) << ex->symbol()->name;
      }
      if (page < pages) {
        ASSERT_TRUE(d.click("container_mc/next_mc"));
      }
    }
  }
  d.return_to_menu();
  EXPECT_EQ(d.menu_page(), 1);
}

}  // namespace
