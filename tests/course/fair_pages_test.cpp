// Every workbook page and review of the sample course is fair to a child: no match word starts
// directly under its own picture, and no choice row's wrong choice is another row's answer, on
// its own exercise or on one beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/course/course_build_fixture.hpp"
#include "tools/course-build/course_source.hpp"
#include "tools/course-build/pages/pages.hpp"

namespace {

using nlohmann::json;
using coursebuild::PackageMovie;

struct Placed {
  std::string word;   // the sound its symbol says: one per word
  double x = 0;
};

// The placements of an exercise symbol by instance name, each with the word its symbol says.
std::map<std::string, Placed> placements(const json& symbols, const json& exercise) {
  std::map<std::string, Placed> out;
  for (const json& child : exercise["children"]) {
    if (!child.contains("name") || !child.contains("symbol")) continue;
    const json& look = symbols[child["symbol"].get<std::string>()];
    const std::string word = look.contains("settings") ? look["settings"].value("sound", "") : "";
    out[child["name"].get<std::string>()] = Placed{word, child.value("x", 0.0)};
  }
  return out;
}

const std::vector<PackageMovie>& course_pages() {
  static const std::vector<PackageMovie> movies =
      course_test::workbooks_and_reviews(coursebuild::load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR));
  return movies;
}

template <class Check>
int for_each_exercise(const std::string& class_name, Check check) {
  int seen = 0;
  for (const PackageMovie& movie : course_pages()) {
    const json& symbols = movie.document["symbols"];
    for (auto it = symbols.begin(); it != symbols.end(); ++it) {
      if (it.value().value("class", "") != class_name) continue;
      ++seen;
      check(movie.path + " " + it.key(), it.value(), placements(symbols, it.value()));
    }
  }
  return seen;
}

TEST(FairPages, NoMatchWordStartsDirectlyUnderItsOwnPicture) {
  int words = 0;
  const int pages = for_each_exercise("MatchExercise", [&](const std::string& page, const json& exercise,
                                                           const std::map<std::string, Placed>& placed) {
    const int pairs = exercise["settings"]["pairs"].get<int>();
    for (int i = 0; i < pairs; ++i) {
      const Placed& drag = placed.at("drag" + std::to_string(i));
      const Placed& own = placed.at("drop" + std::to_string(i));
      ASSERT_EQ(drag.word, own.word) << page;
      // The pictures nearest above the word, across every row of pictures.
      double nearest = std::numeric_limits<double>::infinity();
      for (int j = 0; j < pairs; ++j)
        nearest = std::min(nearest, std::abs(placed.at("drop" + std::to_string(j)).x - drag.x));
      EXPECT_GT(std::abs(own.x - drag.x), nearest + 1) << page << ": " << drag.word << " starts under its picture";
      ++words;
    }
  });
  EXPECT_GE(pages, 40);
  EXPECT_GE(words, 200);
}

TEST(FairPages, NoWrongChoiceIsAnotherRowsAnswer) {
  int rows_seen = 0;
  const int pages = for_each_exercise("ChoiceExercise", [&](const std::string& page, const json& exercise,
                                                            const std::map<std::string, Placed>& placed) {
    const int rows = exercise["settings"]["numOfQuestion"].get<int>();
    const int choices = exercise["settings"]["numOfChoices"].get<int>();
    const json& key = exercise["settings"]["rightAns"];
    std::set<std::string> answers;
    for (int r = 1; r <= rows; ++r) answers.insert(placed.at("q" + std::to_string(r)).word);
    for (int r = 1; r <= rows; ++r) {
      const int right = std::stoi(key[static_cast<std::size_t>(r - 1)].get<std::string>());
      std::set<std::string> in_row;
      for (int c = 1; c <= choices; ++c) {
        const std::string& word = placed.at("ch" + std::to_string(r) + std::to_string(c)).word;
        EXPECT_TRUE(in_row.insert(word).second) << page << " row " << r << ": " << word << " twice";
        if (c == right)
          EXPECT_EQ(word, placed.at("q" + std::to_string(r)).word) << page << " row " << r;
        else
          EXPECT_FALSE(answers.contains(word)) << page << " row " << r << ": wrong choice " << word
                                               << " is another row's answer";
      }
      ++rows_seen;
    }
  });
  EXPECT_GE(pages, 40);
  EXPECT_GE(rows_seen, 150);
}

// The words a choice exercise's rows ask about.
std::set<std::string> asked(const json& symbols, const json& exercise) {
  const std::map<std::string, Placed> placed = placements(symbols, exercise);
  std::set<std::string> out;
  for (int r = 1; r <= exercise["settings"]["numOfQuestion"].get<int>(); ++r)
    out.insert(placed.at("q" + std::to_string(r)).word);
  return out;
}

// Exercises side by side share the screen: a child who did one has seen its answers, so the
// other's wrong choices must not be among them.
TEST(FairPages, NoWrongChoiceIsTheAnswerOfTheExerciseBesideIt) {
  int screens = 0;
  for (const PackageMovie& movie : course_pages()) {
    const json& symbols = movie.document["symbols"];
    if (!symbols.contains("Review") || symbols["Review"]["children"].size() < 2) continue;
    ++screens;
    std::vector<std::string> beside;
    for (const json& child : symbols["Review"]["children"]) beside.push_back(child["symbol"].get<std::string>());
    for (const std::string& name : beside) {
      const json& exercise = symbols[name];
      std::set<std::string> others;
      for (const std::string& other : beside)
        if (other != name) others.merge(asked(symbols, symbols[other]));
      const std::set<std::string> own = asked(symbols, exercise);
      for (const auto& [child, place] : placements(symbols, exercise)) {
        if (child.rfind("ch", 0) != 0 || own.contains(place.word)) continue;
        EXPECT_FALSE(others.contains(place.word)) << movie.path << " " << name << " " << child << ": wrong choice "
                                                  << place.word << " is the answer of an exercise beside it";
      }
    }
  }
  EXPECT_GE(screens, 2);
}

}  // namespace
