// The workbooks and reviews together with the configuration pages hold every exercise
// configuration the course's players meet: both tables of choice sizes and selector frames, every
// match kind, both pick-all sizes; and no page a child meets holds more than 6 rows or pairs.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <set>
#include <tuple>

#include "tests/pages/course_fixture.hpp"

namespace pagestest {
namespace {

class Coverage : public EveryCourse {};
INSTANTIATE_TEST_SUITE_P(Courses, Coverage, ::testing::Values("synthetic", "sample"));

using Choice = std::tuple<int, int, int>;   // rows, choices, selector frame
using Match = std::tuple<bool, int, int>;   // lines, pairs, line position (0 without lines)

struct Found {
  std::multiset<Choice> choices;
  std::set<Match> matches;
  std::vector<const media::Symbol*> choice_symbols, pick_alls;
};

Found exercises_of(const BuiltCourse& course, const std::vector<std::string>& paths) {
  Found f;
  for (const auto& path : paths) {
    const auto& movie = *course.parsed.at(path).movie;
    for (const auto& [name, s] : movie.symbols) {
      const auto& set = s.settings;
      auto number = [&](const char* key) { return set.contains(key) ? set.at(key).as_int(-1) : -1; };
      if (s.class_name == "ChoiceExercise") {
        f.choices.insert({number("numOfQuestion"), number("numOfChoices"), number("selectorFrame")});
        f.choice_symbols.push_back(&s);
      } else if (s.class_name == "MatchExercise") {
        const bool lines = set.contains("lines") && set.at("lines").as_bool();
        f.matches.insert({lines, number("pairs"), lines ? number("linePosition") : 0});
        EXPECT_FALSE(set.contains("overlayX") || set.contains("overlayY")) << path << ": overlays keep their default";
      } else if (s.class_name == "PickAllExercise") {
        f.pick_alls.push_back(&s);
      }
    }
  }
  return f;
}

std::multiset<Choice> repeated(std::initializer_list<std::pair<Choice, int>> counts) {
  std::multiset<Choice> out;
  for (const auto& [c, n] : counts)
    for (int k = 0; k < n; ++k) out.insert(c);
  return out;
}

TEST_P(Coverage, WorkbookChoiceExercisesFollowTheSizeAndSelectorTable) {
  const Found f = exercises_of(course(), course().workbook_paths);
  const auto expected = repeated({{{2, 2, 2}, 3}, {{2, 2, 7}, 2},
                                  {{3, 2, 2}, 1}, {{3, 2, 7}, 6}, {{3, 2, 8}, 2}, {{3, 2, 9}, 1},
                                  {{3, 3, 7}, 2},
                                  {{4, 2, 7}, 5}, {{4, 2, 9}, 2},
                                  {{4, 3, 7}, 1}, {{4, 3, 9}, 1},
                                  {{5, 2, 7}, 1}, {{5, 2, 9}, 1},
                                  {{5, 3, 7}, 2},
                                  {{6, 2, 9}, 3}});
  EXPECT_EQ(f.choices, expected);
}

TEST_P(Coverage, EachReviewHoldsItsChoiceExercises) {
  const std::map<int, std::multiset<Choice>> expected = {
      {1, {{4, 3, 9}, {4, 3, 8}}}, {2, {{5, 3, 8}, {4, 3, 8}}}, {3, {{5, 3, 9}}}, {4, {{4, 3, 8}, {4, 3, 8}}},
      {5, {{5, 3, 9}, {4, 3, 9}}}, {6, {{5, 3, 9}}},            {7, {{4, 2, 9}, {4, 2, 9}}}};
  for (const auto& [review, choices] : expected)
    EXPECT_EQ(exercises_of(course(), {review_path(review)}).choices, choices) << "review " << review;
}

// A five-year-old takes in at most 6 rows or pairs at once: a unit or review with more has more
// pages. The builder refuses a plan that asks for more, naming the movie and the page.
TEST_P(Coverage, NoPageAChildMeetsHoldsMoreThanSixRowsOrPairs) {
  const Found f = exercises_of(course(), course().childs_paths());
  for (const auto& [rows, choices, frame] : f.choices) EXPECT_LE(rows, 6) << rows << " x " << choices;
  for (const auto& [lines, pairs, position] : f.matches) EXPECT_LE(pairs, 6) << pairs << " pairs";

  const auto refused = [&](const std::function<void()>& build) -> std::string {
    try {
      build();
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    return "(built)";
  };
  const auto& units = course().units;
  const std::string match = refused([&] {
    coursebuild::build_workbook(units[4], units, {coursebuild::ChoicePlan{}, coursebuild::MatchPlan{.pairs = 7}});
  });
  EXPECT_NE(match.find("unit 5 workbook page 2: a match of 7 pairs"), std::string::npos) << match;
  const std::string choice = refused([&] {
    coursebuild::build_review(3, units, {{coursebuild::ChoicePlan{.rows = 9, .choices = 3}}});
  });
  EXPECT_NE(choice.find("review 3 page 1: a choice of 9 rows"), std::string::npos) << choice;
  EXPECT_EQ(refused([&] { coursebuild::build_workbook(units[4], units, {coursebuild::MatchPlan{.pairs = 6}}); }),
            "(built)");
}

// What the course held before its pages kept to 6 rows: with the configuration pages, which no
// child sees, it holds all of it still; and those pages hold only what a child's page can't.
TEST_P(Coverage, TheConfigurationPagesKeepEveryConfigurationTooBigForAChild) {
  const Found child = exercises_of(course(), course().childs_paths());
  const Found kept = exercises_of(course(), course().configuration_paths);
  ASSERT_EQ(course().configuration_paths.size(), 2u);
  std::set<Choice> choices(child.choices.begin(), child.choices.end());
  choices.insert(kept.choices.begin(), kept.choices.end());
  const std::set<Choice> held_before = {
      {2, 2, 2}, {2, 2, 7}, {3, 2, 2}, {3, 2, 7}, {3, 2, 8}, {3, 2, 9}, {3, 3, 7}, {4, 2, 7}, {4, 2, 9},
      {4, 3, 8}, {4, 3, 9}, {5, 2, 7}, {5, 2, 9}, {5, 3, 7}, {5, 3, 9}, {6, 2, 9}, {8, 2, 9}, {8, 3, 8},
      {9, 3, 7}, {9, 3, 8}, {9, 3, 9}};
  for (const Choice& c : held_before)
    EXPECT_TRUE(choices.contains(c)) << std::get<0>(c) << " x " << std::get<1>(c) << ", selector " << std::get<2>(c);
  std::set<Match> matches = child.matches;
  matches.insert(kept.matches.begin(), kept.matches.end());
  const std::set<Match> matches_before = {{true, 4, 15},  {true, 4, 24}, {true, 5, 17}, {true, 5, 18},
                                          {true, 5, 26},  {true, 6, 15}, {true, 8, 19}, {false, 3, 0},
                                          {false, 4, 0},  {false, 5, 0}, {false, 7, 0}, {false, 11, 0}};
  for (const Match& m : matches_before) EXPECT_TRUE(matches.contains(m)) << std::get<1>(m) << " pairs";
  for (const auto& c : kept.choices) EXPECT_GT(std::get<0>(c), 6) << "a child's page holds this one";
  for (const auto& m : kept.matches) EXPECT_GT(std::get<1>(m), 6) << "a child's page holds this one";
  EXPECT_EQ(kept.choices.size(), 5u);
  EXPECT_EQ(kept.matches.size(), 3u);
  EXPECT_TRUE(kept.pick_alls.empty());
}

// Review 8 repeats, setting for setting, exercises found elsewhere in the course.
TEST_P(Coverage, ReviewEightRepeatsExercisesOfOtherMovies) {
  auto settings_of = [](const media::Symbol& s) {
    const auto& v = s.settings;
    return std::make_tuple(v.at("numOfQuestion").as_int(), v.at("numOfChoices").as_int(),
                           v.at("rightAns").as_strings(), v.at("selectorFrame").as_int());
  };
  std::vector<std::string> others = course().workbook_paths;
  for (int r = 1; r <= 7; ++r) others.push_back(review_path(r));
  std::set<decltype(settings_of(std::declval<const media::Symbol&>()))> elsewhere;
  for (const auto* s : exercises_of(course(), others).choice_symbols) elsewhere.insert(settings_of(*s));
  const Found eight = exercises_of(course(), {review_path(8)});
  ASSERT_FALSE(eight.choice_symbols.empty());
  for (const auto* s : eight.choice_symbols) EXPECT_TRUE(elsewhere.contains(settings_of(*s))) << s->name;
}

TEST_P(Coverage, MatchExercisesHoldEveryKindWithAndWithoutLines) {
  const std::set<Match> expected = {{true, 4, 15}, {true, 4, 24}, {true, 5, 17}, {true, 5, 18}, {true, 5, 26},
                                    {true, 6, 15}, {false, 3, 0}, {false, 4, 0}, {false, 5, 0}, {false, 6, 0}};
  EXPECT_EQ(exercises_of(course(), course().workbook_paths).matches, expected);
}

TEST_P(Coverage, PickAllComesWith27And28ItemsAndFiveRightOnes) {
  std::map<int, std::set<std::vector<std::string>>> keys_by_size;
  std::map<int, int> count_by_size;
  for (const auto* s : exercises_of(course(), course().workbook_paths).pick_alls) {
    const int items = s->settings.at("numOfQuestion").as_int();
    auto right = s->settings.at("rightAns").as_strings();
    EXPECT_EQ(right.size(), 5u) << s->name;
    // Spread over the grid: one right picture in each fifth of the items (fifth k starts at item
    // k * items / 5, rounded down).
    std::set<int> fifths;
    for (const auto& name : right) fifths.insert((5 * std::stoi(name.substr(2)) + 4) / items);
    EXPECT_EQ(fifths.size(), 5u) << s->name;
    std::sort(right.begin(), right.end());
    keys_by_size[items].insert(right);
    ++count_by_size[items];
  }
  EXPECT_EQ(count_by_size.size(), 2u);
  EXPECT_TRUE(count_by_size.contains(27));
  EXPECT_GE(count_by_size[28], 2);
  for (const auto& [items, keys] : keys_by_size)
    EXPECT_EQ(static_cast<int>(keys.size()), count_by_size[items]) << "two pick-alls of " << items << " hide their pictures in the same places";
}

// Every choice child takes part: a child's page holds nothing that does nothing when pressed
// (choices beyond the grid are the players' edge case, kept in the exercise tests' fixtures).
TEST_P(Coverage, NoExerciseHasChildrenBeyondItsGrid) {
  for (const auto* s : exercises_of(course(), course().workbook_paths).choice_symbols) {
    const int rows = s->settings.at("numOfQuestion").as_int();
    const int choices = s->settings.at("numOfChoices").as_int();
    for (const auto& p : s->placements) {
      if (p.name.size() != 4 || p.name.rfind("ch", 0) != 0) continue;
      EXPECT_FALSE(p.name[2] - '0' > rows || p.name[3] - '0' > choices) << s->name << ": " << p.name;
    }
  }
}

}  // namespace
}  // namespace pagestest
