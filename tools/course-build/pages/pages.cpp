#include "tools/course-build/pages/pages.hpp"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "tools/course-build/art.hpp"
#include "tools/course-build/pages/button_symbols.hpp"
#include "tools/course-build/pages/choice_page.hpp"
#include "tools/course-build/pages/exercise_plan.hpp"
#include "tools/course-build/pages/feedback_symbols.hpp"
#include "tools/course-build/pages/layout.hpp"
#include "tools/course-build/pages/match_page.hpp"
#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/pages/pick_all_page.hpp"
#include "tools/course-build/pages/word_pool.hpp"

namespace coursebuild {

namespace {

using nlohmann::json;
using namespace layout;

// Wrong's frame count goes round 3 to 6 from movie to movie, so some exercises reach its last
// frame (and a match with lines its answer reveal) after two tries and others after five.
int wrong_frames_for(int number) { return 3 + number % 4; }

// Whether an exercise of the plan shows its answers at the last try: a match with lines does.
bool shows_answers(const std::vector<ExerciseSpec>& plan) {
  return std::any_of(plan.begin(), plan.end(), [](const ExerciseSpec& e) {
    const auto* match = std::get_if<MatchSpec>(&e);
    return match && match->lines;
  });
}

// Words a page asks about, so the next page can start after them.
std::size_t words_used(const ExerciseSpec& page_plan) {
  return std::visit(
      [](const auto& s) -> std::size_t {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, ChoiceSpec>) return static_cast<std::size_t>(s.rows);
        else if constexpr (std::is_same_v<T, MatchSpec>) return static_cast<std::size_t>(s.pairs);
        else return 5;
      },
      page_plan);
}

std::pair<int, int> course_range(const std::vector<CourseUnit>& all_units) {
  int lowest = 1, highest = 1;
  bool first = true;
  for (const auto& u : all_units) {
    lowest = first ? u.number : std::min(lowest, u.number);
    highest = first ? u.number : std::max(highest, u.number);
    first = false;
  }
  return {lowest, highest};
}

void add_exercise(MovieBuilder& movie, const std::string& symbol, const ExerciseSpec& page_plan, const WordPool& pool,
                  const std::vector<CourseUnit>& all_units, double width, unsigned seed, const ExerciseVoice& voice) {
  if (const auto* c = std::get_if<ChoiceSpec>(&page_plan)) {
    add_choice_exercise(movie, symbol, *c, pool, width, voice);
  } else if (const auto* m = std::get_if<MatchSpec>(&page_plan)) {
    add_match_exercise(movie, symbol, *m, pool, width, seed, voice);
  } else {
    const auto [lowest, highest] = course_range(all_units);
    add_pick_all_exercise(movie, symbol, std::get<PickAllSpec>(page_plan), pool,
                          WordPool::for_units(lowest, highest, all_units), width, seed, voice);
  }
}

}  // namespace

PackageMovie build_workbook(const CourseUnit& unit, const std::vector<CourseUnit>& all_units) {
  const std::vector<ExerciseSpec> plan = workbook_plan(unit.number);
  if (plan.empty())
    throw std::invalid_argument("unit " + std::to_string(unit.number) + " has no workbook");

  const std::string path = unit_folder(unit.number) + "/workbook";
  const PageVoice voice(path, all_units, &unit);
  MovieBuilder movie;
  add_button_symbols(movie);
  add_feedback_symbols(movie, voice, kAreaWidth, wrong_frames_for(unit.number), shows_answers(plan));

  const WordPool pool = WordPool::for_unit(unit, all_units);
  const int pages = static_cast<int>(plan.size());
  json main_children = json::array();
  std::size_t used = 0;
  for (int page = 1; page <= pages; ++page) {
    const ExerciseSpec& page_plan = plan[static_cast<std::size_t>(page - 1)];
    const std::string symbol = "Page" + std::to_string(page) + "Exercise";
    try {
      // Each page is a frame of its own, so each speaks its instruction as it opens.
      add_exercise(movie, symbol, page_plan, pool.rotated(used, pool.own_count()), all_units, kAreaWidth,
                   static_cast<unsigned>(unit.number * 100 + page), ExerciseVoice{voice, true});
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument("unit " + std::to_string(unit.number) + " workbook page " + std::to_string(page) +
                                  ": " + e.what());
    }
    used += words_used(page_plan);
    json exercise = art::instance("exe_b", symbol, kAreaLeft, kAreaTop);
    main_children.push_back(art::on_frames(exercise, page, page));
  }
  // The paging buttons sit at the two ends of the bottom strip, on every page.
  const double button_y = kAreaBottom - kPagerButtonHeight - 2;
  json back = art::instance("back_mc", kBackButton, kAreaLeft + 2, button_y);
  json next = art::instance("next_mc", kNextButton, kAreaRight - kPagerButtonWidth - 2, button_y);
  main_children.push_back(art::on_frames(back, 1, pages));
  main_children.push_back(art::on_frames(next, 1, pages));
  movie.add_symbol("Main", {{"frames", pages}, {"class", "Main"}, {"children", main_children}});
  movie.add_symbol("Workbook", {{"class", "WorkbookRoot"}});
  return movie.finish(path, "Workbook");
}

PackageMovie build_review(int review_number, const std::vector<CourseUnit>& all_units) {
  const std::vector<ExerciseSpec> plan = review_plan(review_number);
  if (plan.empty())
    throw std::invalid_argument("there is no review " + std::to_string(review_number) + " (reviews are 1 to 8)");

  constexpr double kGap = 20;
  const auto count = static_cast<double>(plan.size());
  const double width = (kAreaWidth - (count - 1) * kGap) / count;
  const PageVoice voice(review_movie_path(review_number), all_units);
  MovieBuilder movie;
  add_button_symbols(movie);
  add_feedback_symbols(movie, voice, width, wrong_frames_for(review_number), shows_answers(plan));

  const auto [first, last] = review_units(review_number);
  const WordPool pool = WordPool::for_units(first, last, all_units);
  json children = json::array();
  std::size_t used = 0;
  for (std::size_t k = 0; k < plan.size(); ++k) {
    const std::string symbol = "Exercise" + std::to_string(k + 1);
    try {
      // The exercises share the screen: only the first speaks as it opens.
      add_exercise(movie, symbol, plan[k], pool.rotated(used, pool.own_count()), all_units, width,
                   static_cast<unsigned>(9000 + review_number * 10 + static_cast<int>(k)), ExerciseVoice{voice, k == 0});
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument("review " + std::to_string(review_number) + " exercise " + std::to_string(k + 1) +
                                  ": " + e.what());
    }
    used += words_used(plan[k]);
    children.push_back(art::instance("exercise" + std::to_string(k + 1), symbol,
                                     kAreaLeft + static_cast<double>(k) * (width + kGap), kAreaTop));
  }
  movie.add_symbol("Review", {{"children", children}});
  return movie.finish(review_movie_path(review_number), "Review");
}

}  // namespace coursebuild
