// The configuration pages, which no child sees, played from their own package through the real
// pager and exercises: the largest configurations the players meet (a choice of 9 rows of 3 with
// each selector frame it comes with, 8 rows, matches of 7, 8 and 11 pairs) are each won, and
// every word and sentence they say is in the package.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "exercises/register_classes.hpp"
#include "media/clip.hpp"
#include "media/symbol.hpp"
#include "media/testing/driver.hpp"
#include "shell/register_classes.hpp"

namespace {

using media::Clip;

struct ConfigurationPages : media::testing::Driver {
  ConfigurationPages()
      : Driver(CONFIGURATION_PAGES, [](media::ClassRegistry& r) {
          course::register_shell_classes(r);
          course::register_exercise_classes(r);
        }) {}

  static Clip* overlay(const Clip& exercise, std::string_view symbol) {
    for (const auto& c : exercise.children())
      if (c->symbol() && c->symbol()->name == symbol) return c.get();
    return nullptr;
  }

  // Gives every right answer, each item pressed (so it speaks), checks and closes the good overlay.
  bool win(Clip& ex) {
    const auto& settings = ex.symbol()->settings;
    if (ex.symbol()->class_name == "ChoiceExercise") {
      const auto key = settings.at("rightAns").as_strings();
      for (std::size_t r = 0; r < key.size(); ++r) {
        Clip* ch = ex.child("ch" + std::to_string(r + 1) + key[r]);
        if (!ch || !click(*ch)) return false;
      }
    } else if (ex.symbol()->class_name == "MatchExercise") {
      for (int i = 0; i < settings.at("pairs").as_int(); ++i) {
        Clip* drag = ex.child("drag" + std::to_string(i));
        Clip* drop = ex.child("drop" + std::to_string(i));
        if (!drag || !drop || !drag_onto(*drag, *drop)) return false;
      }
    } else {
      return false;
    }
    Clip* check = ex.child("checkBtn");
    if (!check || !click(*check)) return false;
    Clip* good = overlay(ex, "Good");
    Clip* close = good ? good->child("exitTry") : nullptr;
    return close && click(*close) && !overlay(ex, "Good");
  }
};

using Configuration = std::tuple<std::string, int, int, int>;   // class, rows or pairs, choices, selector frame

TEST(ConfigurationPages, EveryPageOfBothMoviesIsWonAndSaysOnlySoundsItHas) {
  std::set<Configuration> played;
  for (const char* movie : {"contents/mainScenes/configurations/workbook", "contents/mainScenes/configurations/review"}) {
    SCOPED_TRACE(movie);
    ConfigurationPages d;
    ASSERT_NE(d.open(movie), nullptr);
    d.settle();
    Clip* pager = d.find("container_mc");
    ASSERT_NE(pager, nullptr) << "the pages are turned by the workbook's pager";
    for (int page = 1; page <= pager->total_frames(); ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      ASSERT_EQ(pager->current_frame(), page);
      Clip* ex = nullptr;
      for (const auto& c : pager->children())
        if (c->symbol() && c->symbol()->class_name.find("Exercise") != std::string::npos) ex = c.get();
      ASSERT_NE(ex, nullptr);
      const auto& s = ex->symbol()->settings;
      auto number = [&](const char* key) { return s.contains(key) ? s.at(key).as_int() : 0; };
      played.insert({ex->symbol()->class_name, number("numOfQuestion") + number("pairs"), number("numOfChoices"),
                     number("selectorFrame")});
      EXPECT_TRUE(d.win(*ex)) << ex->symbol()->name;
      if (page < pager->total_frames()) {
        ASSERT_TRUE(d.click("container_mc/next_mc"));
      }
    }
    EXPECT_TRUE(d.sound().missing().empty()) << d.sound().missing().front();
    EXPECT_FALSE(d.log_contains("missing"));
    EXPECT_FALSE(d.log_contains("unknown class"));
  }
  const std::set<Configuration> expected = {
      {"ChoiceExercise", 9, 3, 7}, {"ChoiceExercise", 9, 3, 8}, {"ChoiceExercise", 9, 3, 9},
      {"ChoiceExercise", 8, 3, 8}, {"ChoiceExercise", 8, 2, 9}, {"MatchExercise", 11, 0, 0},
      {"MatchExercise", 7, 0, 0},  {"MatchExercise", 8, 0, 0}};
  EXPECT_EQ(played, expected);
}

}  // namespace
