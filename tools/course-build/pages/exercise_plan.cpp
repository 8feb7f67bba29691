#include "tools/course-build/pages/exercise_plan.hpp"

#include <map>
#include <string>

namespace coursebuild {

namespace {

constexpr auto kP = ChoiceStyle::PictureToWords;
constexpr auto kW = ChoiceStyle::WordToPictures;

ChoicePlan choice(int rows, int choices, int frame, ChoiceStyle style, unsigned seed, bool extra = false) {
  return ChoicePlan{rows, choices, frame, extra, style, seed};
}
MatchPlan lines(int pairs, int position) { return MatchPlan{pairs, true, position}; }
MatchPlan plain(int pairs) { return MatchPlan{pairs, false, 0}; }
PickAllPlan pick(int items) { return PickAllPlan{items}; }

// Every workbook opens with its choice page where it has one; units 34 to 45 practise by
// dragging and finding instead. Choice sizes grow with the course, and the seed of each key is
// the unit's number. Units 1 to 15 keep to 8 items a page, and no page holds more than 6 rows or
// pairs: a unit with more words gets more pages. A unit's pages stay within its own words (a
// pick-all names five of them), so no page fills up with another theme's words.
const std::map<int, std::vector<ExercisePlan>>& workbooks() {
  static const std::map<int, std::vector<ExercisePlan>> plan = {
      {1, {choice(2, 2, 2, kP, 1), plain(3)}},
      {2, {choice(2, 2, 7, kW, 2), plain(4)}},
      {3, {choice(2, 2, 2, kP, 3), lines(4, 15)}},
      {4, {choice(3, 2, 2, kW, 4), plain(3)}},
      {5, {choice(2, 2, 7, kP, 5), lines(4, 24)}},
      {6, {choice(3, 2, 7, kW, 6), plain(4)}},
      {7, {choice(4, 2, 7, kP, 7), plain(4)}},
      {8, {choice(3, 2, 7, kW, 8), lines(5, 17)}},
      {9, {choice(3, 2, 7, kP, 9), plain(4)}},
      {10, {choice(3, 2, 8, kW, 10), lines(5, 18)}},
      {11, {choice(3, 2, 7, kP, 11), plain(4), plain(3)}},
      {12, {choice(3, 2, 9, kW, 12), plain(5)}},
      {13, {choice(3, 2, 7, kP, 13), lines(4, 15)}},
      {14, {choice(3, 2, 7, kW, 14), plain(5)}},
      {15, {choice(3, 2, 8, kP, 15), lines(6, 15)}},
      {16, {choice(3, 3, 7, kW, 16), pick(27)}},
      {17, {choice(2, 2, 2, kP, 17), plain(3)}},
      {18, {choice(3, 3, 7, kW, 18), lines(5, 26)}},
      {19, {choice(4, 2, 7, kP, 19), pick(28)}},
      {20, {choice(4, 2, 9, kW, 20), lines(4, 24)}},
      {21, {choice(4, 2, 7, kP, 21), plain(5)}},
      {22, {choice(4, 3, 9, kW, 22), lines(4, 24), lines(4, 15)}},
      {23, {choice(4, 2, 7, kP, 23), plain(4), plain(3)}},
      {24, {choice(5, 2, 7, kW, 24), lines(5, 17)}},
      {26, {choice(4, 2, 9, kP, 26), pick(28)}},
      {27, {choice(4, 2, 7, kW, 27), plain(5)}},
      {28, {choice(5, 2, 9, kP, 28), lines(6, 15)}},
      {29, {choice(5, 3, 7, kW, 29), plain(5)}},
      {30, {choice(6, 2, 9, kP, 30), lines(5, 18)}},
      {31, {choice(6, 2, 9, kW, 31), plain(4), plain(3)}},
      {32, {choice(6, 2, 9, kP, 32), lines(4, 15)}},
      {33, {choice(5, 3, 7, kW, 33), choice(4, 3, 7, kP, 33), plain(6), plain(5)}},
      {34, {plain(4), lines(5, 26), pick(27)}},
      {35, {plain(3), lines(4, 24)}},
      {36, {plain(5), lines(6, 15)}},
      {37, {lines(4, 15), lines(4, 24), plain(4), plain(3)}},
      {38, {pick(28), lines(5, 17)}},
      {39, {plain(4), lines(4, 15)}},
      {40, {plain(5), pick(27)}},
      {41, {plain(3), lines(4, 24)}},
      {42, {lines(6, 15), plain(4)}},
      {43, {plain(4), plain(3), lines(4, 24)}},
      {44, {pick(28), plain(5)}},
      {45, {lines(5, 26), plain(6), plain(5)}},
  };
  return plan;
}

// Review 8 goes over the whole course with the two exercises of review 1, setting for setting
// (the same seeds give the same keys), on the words of the last units. A review of more rows than
// a page holds turns its pages as a workbook does.
const std::map<int, std::vector<ReviewPage>>& reviews() {
  static const std::map<int, std::vector<ReviewPage>> plan = {
      {1, {{choice(4, 3, 9, kP, 101), choice(4, 3, 8, kW, 102)}}},
      {2, {{choice(5, 3, 8, kP, 201)}, {choice(4, 3, 8, kW, 202)}}},
      {3, {{choice(5, 3, 9, kW, 301)}}},
      {4, {{choice(4, 3, 8, kP, 401)}, {choice(4, 3, 8, kW, 402)}}},
      {5, {{choice(5, 3, 9, kW, 501)}, {choice(4, 3, 9, kP, 502)}}},
      {6, {{choice(5, 3, 9, kP, 601)}}},
      {7, {{choice(4, 2, 9, kW, 701)}, {choice(4, 2, 9, kP, 702)}}},
      {8, {{choice(4, 3, 9, kP, 101), choice(4, 3, 8, kW, 102)}}},
  };
  return plan;
}

}  // namespace

std::vector<ExercisePlan> workbook_plan(int unit) {
  const auto& plan = workbooks();
  auto it = plan.find(unit);
  return it == plan.end() ? std::vector<ExercisePlan>{} : it->second;
}

std::vector<ReviewPage> review_plan(int review) {
  const auto& plan = reviews();
  auto it = plan.find(review);
  return it == plan.end() ? std::vector<ReviewPage>{} : it->second;
}

std::string over_childs_page(const ExercisePlan& exercise) {
  if (const auto* c = std::get_if<ChoicePlan>(&exercise); c && c->rows > kMostRowsOnAChildsPage)
    return "a choice of " + std::to_string(c->rows) + " rows";
  if (const auto* m = std::get_if<MatchPlan>(&exercise); m && m->pairs > kMostRowsOnAChildsPage)
    return "a match of " + std::to_string(m->pairs) + " pairs";
  return {};
}

// The configurations the course held before its pages kept to 6 rows or pairs: the largest
// choice grid with each selector frame it came with, and the matches of 7, 8 and 11 pairs, with
// the keys their seeds gave them then.
ConfigurationPlan configuration_plan() {
  return ConfigurationPlan{
      .workbook_unit = 33,
      .workbook = {choice(9, 3, 7, kP, 33), plain(11), plain(7), lines(8, 19)},
      .review = 5,
      .review_pages = {{choice(9, 3, 8, kP, 201)},
                       {choice(8, 3, 8, kP, 401)},
                       {choice(9, 3, 9, kW, 501)},
                       {choice(8, 2, 9, kW, 701)}},
  };
}

std::pair<int, int> review_units(int review) {
  // 45 units in eight bands of five or six: 1-5, 6-11, 12-16, 17-22, 23-28, 29-33, 34-39, 40-45.
  return {(review - 1) * 45 / 8 + 1, review * 45 / 8};
}

}  // namespace coursebuild
