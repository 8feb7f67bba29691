#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace coursebuild {

enum class ChoiceStyle {
  PictureToWords,   // each row shows a picture; the child picks the word that names it
  WordToPictures,   // each row shows a word; the child picks its picture
};

struct ChoicePlan {
  int rows = 2;
  int choices = 2;
  int selector_frame = 2;
  // A third column of stars (ch13, ch23, ch33) beside a two-choice grid; they take no part.
  bool extra_column = false;
  ChoiceStyle style = ChoiceStyle::PictureToWords;
  // Seeds the answer key: two exercises with one seed and one size share their key.
  unsigned key_seed = 0;
};

struct MatchPlan {
  int pairs = 3;
  bool lines = false;
  int line_position = 0;   // with lines: stacking place of the line layers
};

struct PickAllPlan {
  int items = 28;
};

using ExercisePlan = std::variant<ChoicePlan, MatchPlan, PickAllPlan>;
// A page of a review: its exercises side by side, left to right.
using ReviewPage = std::vector<ExercisePlan>;

// The most rows a choice, or pairs a match, holds on a page a child meets: more make a page a
// five-year-old can't take in at once, so the plan gives such a unit more pages instead.
inline constexpr int kMostRowsOnAChildsPage = 6;
// What is too much in an exercise for a child's page ("a choice of 9 rows"), or "" when it fits.
std::string over_childs_page(const ExercisePlan& exercise);

// The pages of a unit's workbook, page 1 first; empty for a unit without a workbook (25) or a
// number outside 1..45. The plan is the course's coverage of every exercise configuration;
// course/pages/README.md lays it out.
std::vector<ExercisePlan> workbook_plan(int unit);
// The pages of review movie 1..8 (empty otherwise), page 1 first.
std::vector<ReviewPage> review_plan(int review);
// The band of units, first and last, whose words review 1..8 asks about.
std::pair<int, int> review_units(int review);

// The configuration pages, which no child sees: the configurations the players meet that are
// too big for a child's page, as a workbook over the words of one unit and a review over the
// band of one review.
struct ConfigurationPlan {
  int workbook_unit = 0;
  std::vector<ExercisePlan> workbook;
  int review = 0;
  std::vector<ReviewPage> review_pages;
};
ConfigurationPlan configuration_plan();

}  // namespace coursebuild
