#pragma once

#include <utility>
#include <variant>
#include <vector>

namespace coursebuild {

enum class ChoiceStyle {
  PictureToWords,   // each row shows a picture; the child picks the word that names it
  WordToPictures,   // each row shows a word; the child picks its picture
};

struct ChoiceSpec {
  int rows = 2;
  int choices = 2;
  int selector_frame = 2;
  // A third column of stars (ch13, ch23, ch33) beside a two-choice grid; they take no part.
  bool extra_column = false;
  ChoiceStyle style = ChoiceStyle::PictureToWords;
  // Seeds the answer key: two exercises with one seed and one size share their key.
  unsigned key_seed = 0;
};

struct MatchSpec {
  int pairs = 3;
  bool lines = false;
  int line_position = 0;   // with lines: stacking place of the line layers
};

struct PickAllSpec {
  int items = 28;
};

using ExerciseSpec = std::variant<ChoiceSpec, MatchSpec, PickAllSpec>;

// The pages of a unit's workbook, page 1 first; empty for a unit without a workbook (25) or a
// number outside 1..45. The plan is the course's coverage of every exercise configuration;
// course/pages/README.md lays it out.
std::vector<ExerciseSpec> workbook_plan(int unit);
// The exercises of review movie 1..8 (empty otherwise), left to right.
std::vector<ExerciseSpec> review_plan(int review);
// The band of units, first and last, whose words review 1..8 asks about.
std::pair<int, int> review_units(int review);

}  // namespace coursebuild
