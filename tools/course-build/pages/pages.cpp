/*
 * Turns plans of exercises into whole movies: workbooks, reviews and the configuration pages. The
 * public functions take a plan, from the course or from the caller, and pass it to workbook_movie
 * or review_movie. Both add the shared button and feedback symbols, build a symbol for each
 * exercise through add_exercise, place it on its page and finish with their root symbol. A running
 * count of used words moves the start in the word pool on from one exercise to the next, and seeds
 * made from unit, review and page numbers tie the shuffling to the exercise's place.
 */
#include "tools/course-build/pages/pages.hpp"

#include <algorithm>
#include <iterator>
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
bool shows_answers(const std::vector<ReviewPage>& plan) {
  // One such match anywhere is enough, because all the movie's exercises share a single Wrong.
  return std::any_of(plan.begin(), plan.end(), [](const ReviewPage& page) {
    return std::any_of(page.begin(), page.end(), [](const ExercisePlan& e) {
      const auto* match = std::get_if<MatchPlan>(&e);
      return match && match->lines;
    });
  });
}

// A workbook's pages, one exercise each.
std::vector<ReviewPage> one_a_page(const std::vector<ExercisePlan>& plan) {
  std::vector<ReviewPage> pages;
  for (const auto& e : plan) pages.push_back({e});
  return pages;
}

// A child's page holds at most 6 rows or pairs an exercise: the plan must give more pages.
void refuse_big_pages(const std::vector<ReviewPage>& plan, const std::string& movie_name) {
  // The first exercise over the limit stops the build. An empty text from over_childs_page means
  // that the exercise fits.
  for (std::size_t page = 0; page < plan.size(); ++page)
    for (const ExercisePlan& e : plan[page])
      if (const std::string too_much = over_childs_page(e); !too_much.empty())
        throw std::invalid_argument(movie_name + " page " + std::to_string(page + 1) + ": " + too_much +
                                    " is more than a child's page holds (at most " +
                                    std::to_string(kMostRowsOnAChildsPage) + "); give it more pages instead");
}

// Words a page asks about, so the next page can start after them.
std::size_t words_used(const ExercisePlan& page_plan) {
  // Rows and pairs each use one word; any other plan moves on by a fixed five. A review also takes
  // this number as the count of words the exercise asks about, so it must stay in step with what
  // the exercises really use.
  return std::visit(
      [](const auto& s) -> std::size_t {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, ChoicePlan>) return static_cast<std::size_t>(s.rows);
        else if constexpr (std::is_same_v<T, MatchPlan>) return static_cast<std::size_t>(s.pairs);
        else return 5;
      },
      page_plan);
}

std::pair<int, int> course_range(const std::vector<CourseUnit>& all_units) {
  int lowest = 1, highest = 1;
  // The flag lets the first unit replace the starting 1s; otherwise the lowest could never rise
  // above 1. Units 3 to 8 give {3, 8}, and no units at all give {1, 1}.
  bool first = true;
  for (const auto& u : all_units) {
    lowest = first ? u.number : std::min(lowest, u.number);
    highest = first ? u.number : std::max(highest, u.number);
    first = false;
  }
  return {lowest, highest};
}

// Passes the plan to the builder for its kind. Any plan that is neither a choice nor a match is
// taken as a PickAllPlan, and std::get throws std::bad_variant_access if it isn't one, so a new
// kind of plan needs its own branch here and in words_used.
void add_exercise(MovieBuilder& movie, const std::string& symbol, const ExercisePlan& page_plan, const WordPool& pool,
                  const std::vector<CourseUnit>& all_units, double width, unsigned seed, const ExerciseVoice& voice) {
  if (const auto* c = std::get_if<ChoicePlan>(&page_plan)) {
    add_choice_exercise(movie, symbol, *c, pool, width, voice);
  } else if (const auto* m = std::get_if<MatchPlan>(&page_plan)) {
    add_match_exercise(movie, symbol, *m, pool, width, seed, voice);
  } else {
    // This kind also takes a second pool, drawn from the whole course and not just from the units
    // being practised.
    const auto [lowest, highest] = course_range(all_units);
    add_pick_all_exercise(movie, symbol, std::get<PickAllPlan>(page_plan), pool,
                          WordPool::for_units(lowest, highest, all_units), width, seed, voice);
  }
}

// The pager `Main`: frame p shows page p's exercises, and the paging buttons sit at the two ends
// of the bottom strip on every page.
json pager(std::vector<json> pages_children) {
  // Frames count from 1 and the vector from 0. Each placement is limited to its own page's frame,
  // so pages can reuse an instance name such as exe_b.
  json children = json::array();
  const int pages = static_cast<int>(pages_children.size());
  for (int page = 1; page <= pages; ++page)
    for (auto& placement : pages_children[static_cast<std::size_t>(page - 1)])
      children.push_back(art::on_frames(placement, page, page));
  const double button_y = kAreaBottom - kPagerButtonHeight - 2;
  json back = art::instance("back_mc", kBackButton, kAreaLeft + 2, button_y);
  json next = art::instance("next_mc", kNextButton, kAreaRight - kPagerButtonWidth - 2, button_y);
  // The buttons are added after the exercises of all pages, so they come later in the stacking
  // order, and they span every frame.
  children.push_back(art::on_frames(back, 1, pages));
  children.push_back(art::on_frames(next, 1, pages));
  return {{"frames", pages}, {"class", "Main"}, {"children", children}};
}

// Builds one page per exercise of the plan. The path decides both where the movie is written and
// how its sound paths are made relative, so the same one must go to the voice and to finish.
PackageMovie workbook_movie(const CourseUnit& unit, const std::vector<CourseUnit>& all_units,
                            const std::vector<ExercisePlan>& plan, const std::string& path) {
  const PageVoice voice(path, all_units, &unit);
  MovieBuilder movie;
  add_button_symbols(movie);
  // Wrong is made before any exercise, so the whole plan is searched beforehand for a match that
  // shows its answers.
  add_feedback_symbols(movie, voice, kAreaWidth, wrong_frames_for(unit.number), shows_answers(one_a_page(plan)));

  const WordPool pool = WordPool::for_unit(unit, all_units);
  std::vector<json> pages;
  // Words asked about by the pages so far: after a choice of 4 rows and a match of 5 pairs, the
  // third page starts from 9.
  std::size_t used = 0;
  for (std::size_t k = 0; k < plan.size(); ++k) {
    const int page = static_cast<int>(k) + 1;
    // The page number keeps the names apart; a match also builds the names of its word and picture
    // symbols from this one.
    const std::string symbol = "Page" + std::to_string(page) + "Exercise";
    try {
      // Each page is a frame of its own, so each speaks its instruction as it opens.
      add_exercise(movie, symbol, plan[k], pool.rotated(used, pool.own_count()), all_units, kAreaWidth,
                   static_cast<unsigned>(unit.number * 100 + page), ExerciseVoice{voice, true});
    } catch (const std::invalid_argument& e) {
      // Adds the unit and page to the message, since the exercise builders know neither.
      throw std::invalid_argument("unit " + std::to_string(unit.number) + " workbook page " + std::to_string(page) +
                                  ": " + e.what());
    }
    used += words_used(plan[k]);
    pages.push_back(json::array({art::instance("exe_b", symbol, kAreaLeft, kAreaTop)}));
  }
  // Main is only put in the library here; Workbook has no children and names just its class.
  movie.add_symbol("Main", pager(std::move(pages)));
  movie.add_symbol("Workbook", {{"class", "WorkbookRoot"}});
  return movie.finish(path, "Workbook");
}

// A review's exercises stand side by side on a page; a review of several pages turns them with
// the workbook's pager, whose root creates it as a workbook's does.
PackageMovie review_movie(int review_number, const std::vector<CourseUnit>& all_units,
                          const std::vector<ReviewPage>& plan, const std::string& path) {
  constexpr double kGap = 20;
  // Starts at 1 so that the division by it below is never by zero.
  std::size_t most_side_by_side = 1;
  for (const auto& page : plan) most_side_by_side = std::max(most_side_by_side, page.size());
  const auto widest = static_cast<double>(most_side_by_side);
  const PageVoice voice(path, all_units);
  MovieBuilder movie;
  add_button_symbols(movie);
  // The overlays are shared by the whole movie, so they are sized for the page with the most
  // exercises. In an area 1200 wide, two side by side get (1200 - 20) / 2 = 590 each.
  add_feedback_symbols(movie, voice, (kAreaWidth - (widest - 1) * kGap) / widest, wrong_frames_for(review_number),
                       shows_answers(plan));

  const auto [first, last] = review_units(review_number);
  const WordPool pool = WordPool::for_units(first, last, all_units);
  const bool paged = plan.size() > 1;
  // A review of one page has no pager, so this check is skipped and its exercises may stand side
  // by side.
  for (std::size_t p = 0; paged && p < plan.size(); ++p)
    if (plan[p].size() > 1)
      throw std::invalid_argument("review " + std::to_string(review_number) + " page " + std::to_string(p + 1) +
                                  ": exercises side by side leave the pager's buttons no room; a review of several "
                                  "pages has one exercise a page");
  std::vector<json> pages;
  std::size_t used = 0;
  for (std::size_t p = 0; p < plan.size(); ++p) {
    const ReviewPage& page = plan[p];
    const auto count = static_cast<double>(page.size());
    const double width = (kAreaWidth - (count - 1) * kGap) / count;
    // Only for error messages; the space at the end joins it to the word after it.
    const std::string page_name = paged ? "page " + std::to_string(p + 1) + " " : "";
    // Each exercise's words, and what every other exercise of the screen asks about: a child who
    // did one has seen its answers, so they are no wrong choices beside it.
    std::vector<WordPool> pools;
    std::vector<std::vector<CourseWord>> asked;
    // All the pools are gathered before any exercise is built, because each one needs to know what
    // those after it ask as well. The position moves on by page[k] before k does, so a choice of 4
    // rows followed by a match starts the match 4 words later.
    for (std::size_t k = 0, at = used; k < page.size(); at += words_used(page[k]), ++k) {
      pools.push_back(pool.rotated(at, pool.own_count()));
      // A pool can hold fewer words than the exercise would use; the smaller number keeps the
      // copied range inside it.
      const auto n = std::min(words_used(page[k]), pools.back().size());
      asked.emplace_back(pools.back().words().begin(), pools.back().words().begin() + static_cast<std::ptrdiff_t>(n));
    }
    json children = json::array();
    for (std::size_t k = 0; k < page.size(); ++k) {
      const std::string symbol = (paged ? "Page" + std::to_string(p + 1) : "") + "Exercise" + std::to_string(k + 1);
      std::vector<CourseWord> beside;
      // A word this exercise asks about itself must keep its place even when a neighbour asks it
      // too, so it is left out of beside. Words are compared by text alone.
      const auto own = [&](const CourseWord& w) {
        return std::any_of(asked[k].begin(), asked[k].end(), [&w](const CourseWord& a) { return a.text == w.text; });
      };
      for (std::size_t j = 0; j < page.size(); ++j)
        if (j != k)
          std::copy_if(asked[j].begin(), asked[j].end(), std::back_inserter(beside),
                       [&](const CourseWord& w) { return !own(w); });
      // Review 3 gives the second exercise of its first page the seed 9000 + 30 + 1 = 9031, and
      // that of the same place a page later 100 more.
      try {
        // The exercises of a page share the screen: only the first speaks as it opens.
        add_exercise(movie, symbol, page[k], pools[k].moved_last(beside), all_units, width,
                     static_cast<unsigned>(9000 + review_number * 10 + static_cast<int>(p * 100 + k)),
                     ExerciseVoice{voice, k == 0});
      } catch (const std::invalid_argument& e) {
        throw std::invalid_argument("review " + std::to_string(review_number) + " " + page_name + "exercise " +
                                    std::to_string(k + 1) + ": " + e.what());
      }
      // Moves on by the same steps as the position in the gathering loop, so the next page starts
      // where that loop stopped.
      used += words_used(page[k]);
      // Each exercise begins one width and one gap after the last: 0 and 610 from the area's left
      // edge for two that are 590 wide.
      children.push_back(art::instance("exercise" + std::to_string(k + 1), symbol,
                                       kAreaLeft + static_cast<double>(k) * (width + kGap), kAreaTop));
    }
    pages.push_back(std::move(children));
  }
  // A single page becomes the root's own children, with no pager and no WorkbookRoot. The plan
  // needs at least one page, since this takes the first.
  if (!paged) {
    movie.add_symbol("Review", {{"children", std::move(pages.front())}});
  } else {
    movie.add_symbol("Main", pager(std::move(pages)));
    movie.add_symbol("Review", {{"class", "WorkbookRoot"}});
  }
  return movie.finish(path, "Review");
}

// Gives a reference into all_units, good only as long as that vector lives unchanged. If two units
// had the number, the first would be taken.
const CourseUnit& unit_numbered(int number, const std::vector<CourseUnit>& all_units) {
  for (const auto& u : all_units)
    if (u.number == number) return u;
  throw std::invalid_argument("the configuration pages take the words of unit " + std::to_string(number) +
                              ", which the course does not have");
}

}  // namespace

PackageMovie build_workbook(const CourseUnit& unit, const std::vector<CourseUnit>& all_units) {
  // An empty plan is how a unit without a workbook shows itself; it is refused here, before the
  // other overload is called.
  const std::vector<ExercisePlan> plan = workbook_plan(unit.number);
  if (plan.empty())
    throw std::invalid_argument("unit " + std::to_string(unit.number) + " has no workbook");
  return build_workbook(unit, all_units, plan);
}

PackageMovie build_workbook(const CourseUnit& unit, const std::vector<CourseUnit>& all_units,
                            const std::vector<ExercisePlan>& plan) {
  // Checked on the whole plan before anything is built, so the message names the page in the plan
  // and no work is lost.
  refuse_big_pages(one_a_page(plan), "unit " + std::to_string(unit.number) + " workbook");
  return workbook_movie(unit, all_units, plan, unit_folder(unit.number) + "/workbook");
}

PackageMovie build_review(int review_number, const std::vector<CourseUnit>& all_units) {
  // As with workbooks, an empty plan stands for a number that has no review.
  const std::vector<ReviewPage> plan = review_plan(review_number);
  if (plan.empty())
    throw std::invalid_argument("there is no review " + std::to_string(review_number) + " (reviews are 1 to 8)");
  return build_review(review_number, all_units, plan);
}

PackageMovie build_review(int review_number, const std::vector<CourseUnit>& all_units,
                          const std::vector<ReviewPage>& plan) {
  // The limit holds for each exercise by itself, not for the sum of those side by side.
  refuse_big_pages(plan, "review " + std::to_string(review_number));
  return review_movie(review_number, all_units, plan, review_movie_path(review_number));
}

// Gives the workbook first and the review second. Both go straight to the movie builders without
// refuse_big_pages, so these plans may hold bigger exercises than a child's page, such as a match
// in two rows.
std::vector<PackageMovie> build_configuration_pages(const std::vector<CourseUnit>& all_units) {
  const ConfigurationPlan plan = configuration_plan();
  std::vector<PackageMovie> movies;
  movies.push_back(workbook_movie(unit_numbered(plan.workbook_unit, all_units), all_units, plan.workbook,
                                  kConfigurationWorkbook));
  movies.push_back(review_movie(plan.review, all_units, plan.review_pages, kConfigurationReview));
  return movies;
}

}  // namespace coursebuild
