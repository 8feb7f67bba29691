// What the shell's declarations can't say: a review or songs screen's tab movies, which must
// be in the package and one for each tab; and the course's own unit titles, a title for each
// unit, read as the menu and the tab screens read them.
#include <string>

#include "shell/review_screen.hpp"
#include "shell/unit_titles.hpp"
#include "tools/content-check/movie_checker.hpp"
#include "tools/content-check/package_file_check.hpp"

namespace content_check {

void MovieChecker::check_tab_movies(const media::Symbol& symbol, const media::BehaviourContract& contract) {
  if (flag_on(symbol, contract, "unitScreen")) return;
  // The review screen's default list is the eight reviews, which the layout check asks for.
  const bool review_screen = symbol.class_name == course::ReviewScreen::contract().class_name;
  const media::Value* paths = setting(symbol, "TabtitlePath");
  if (!paths && review_screen) return;
  const std::optional<int> tabs = member_count(symbol, contract, {.setting = "TabNum"});
  std::vector<std::string> list = paths ? paths->as_strings() : std::vector<std::string>{};
  if (!paths) {
    problem(&symbol, {}, "setting TabtitlePath is missing (the movie of each tab)");
  } else if (paths->is_list() && tabs && static_cast<int>(list.size()) < *tabs) {
    problem(&symbol, {},
            "setting TabtitlePath names " + std::to_string(list.size()) + " movies for " + std::to_string(*tabs) +
                " tabs");
  }
  for (std::size_t k = 0; k < list.size(); ++k) {
    auto resolved = media::ContentPackage::resolve(view_.movie().folder(), list[k]);
    std::string why = resolved ? file_problem(package_, *resolved + std::string(media::ContentPackage::kMovieExtension),
                                              media::FileKind::Movie)
                               : "is missing";
    if (why == "is missing") why += " from the package";
    if (!why.empty()) problem(&symbol, "btnTab" + std::to_string(k), "its movie " + list[k] + " " + why);
  }
}

void MovieChecker::check_unit_titles(const media::Symbol& symbol) {
  const std::string name(course::kUnitTitlesSetting);
  const media::Value* titles = setting(symbol, name);
  // Absent: the built-in titles show. Not a list: the declaration's check says so.
  if (!titles || !titles->is_list()) return;
  const course::AuthoredUnitTitles read = course::read_unit_titles(*titles);
  if (!read.problem.empty())
    problem(&symbol, {}, "setting " + name + " " + read.problem + ", so the screen shows its built-in titles instead");
}

}  // namespace content_check
