/*
 * Turns the general tab screen into the review screen by changing two things: the contract's names
 * and fallbacks, and the movies used when the clip lists none.
 */
#include "shell/review_screen.hpp"

#include "shell/content_paths.hpp"

namespace course {

const media::BehaviourContract& ReviewScreen::contract() {
  static const media::BehaviourContract c = [] {
    // A copy, so the edits below leave TabScreen's own contract as it is.
    media::BehaviourContract review = TabScreen::contract();
    review.class_name = "Story";
    review.placed_on = "`mainTab_mc` of the review movie";
    review.note = "the same settings as `mainUnitTab_1`; absent settings default to the review screen";
    for (auto& s : review.settings) {
      if (s.name == "TabNum") s.fallback = std::to_string(paths::kReviewCount);
      if (s.name == "unitScreen") s.fallback = "false";
      if (s.name == "TabtitlePath") s.fallback = "the eight reviews";
    }
    return review;
  }();
  return c;
}

std::vector<std::string> ReviewScreen::default_tab_movies() const {
  std::vector<std::string> movies;
  // Reviews count from 1 but tabs from 0: tab 0 gets review 1.
  for (int k = 1; k <= paths::kReviewCount; ++k) movies.push_back(paths::review_movie(k));
  return movies;
}

}  // namespace course
