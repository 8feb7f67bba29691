/*
 * Compares the movies found in a package with the paths, clip names and classes that the program's
 * screens expect. One pass goes from the launcher through the shared screens, songs and reviews to
 * the posters and workbooks of the units. A path absent from the set of found movies is reported
 * by one check; the deeper checks look in the map of parsed movies and return silently when the
 * path isn't there, so one missing file doesn't set off a chain of reports. The class names come
 * from the behaviours' own contracts, so a renamed class is followed here without an edit.
 */
#include "tools/content-check/layout_checker.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "media/content_package.hpp"
#include "poster/talking_poster.hpp"
#include "shell/content_paths.hpp"
#include "shell/intro_screen.hpp"
#include "shell/launcher.hpp"
#include "shell/preloader.hpp"
#include "shell/review_screen.hpp"
#include "shell/tab_screen.hpp"
#include "shell/unit_menu.hpp"
#include "shell/unit_titles.hpp"
#include "shell/workbook.hpp"
#include "tools/content-check/movie_view.hpp"
#include "tools/content-check/package_file_check.hpp"

namespace content_check {
namespace {

namespace paths = course::paths;

const std::string& class_of_tab_screen() { return course::TabScreen::contract().class_name; }

// Movie paths are handled without their extension, as the keys of present_ and movies_ are; the
// report and the file checks need it added.
std::string file_of(const std::string& movie_path) {
  return movie_path + std::string(media::ContentPackage::kMovieExtension);
}

}  // namespace

// Runs all the layout checks. For each movie need_movie comes first, so that its absence is
// reported before the checks that stay silent about it.
void LayoutChecker::check() {
  need_movie(launcher_, "the launcher");
  need_root_class(launcher_, course::Launcher::contract().class_name);
  need_root_child(launcher_, "mainScene_mc", course::Preloader::contract().class_name);
  const std::string intro(paths::kIntro), menu(paths::kMenu), review(paths::kReview), song(paths::kSong);
  need_movie(intro, "the intro");
  need_root_child(intro, "mainIntro_mc", course::IntroScreen::contract().class_name);
  need_movie(menu, "the unit menu");
  need_root_child(menu, "mainMenu_mc", course::UnitMenu::contract().class_name);
  // The unit tab screen whose page holds the unit without a workbook hides its workbook tab.
  const int hiding_page = (paths::kUnitWithoutWorkbook - 1) / 10 + 1;
  // The page is worked out with ten units to each: unit 10 gives 9 / 10 + 1 = 1 and unit 11 gives
  // 10 / 10 + 1 = 2. Just that page must hide a workbook tab.
  for (int page = course::kFirstPage; page <= course::kLastPage; ++page)
    check_unit_tab(paths::unit_tab(page), page == hiding_page);
  check_unit_titles_carried();
  need_movie(review, "the review screen");
  need_root_child(review, "mainTab_mc", course::ReviewScreen::contract().class_name);
  need_movie(song, "the songs screen");
  need_root_child(song, "mainTab_mc", class_of_tab_screen());
  check_songs_screen();
  for (int s = 1; s <= paths::kSongCount; ++s) need_movie(paths::song_movie(s), "a song of the songs screen");
  for (int r = 1; r <= paths::kReviewCount; ++r) need_movie(paths::review_movie(r), "a review of the review screen");

  for (int unit = 1; unit <= paths::kUnitCount; ++unit) {
    const std::string poster = paths::poster(unit);
    need_movie(poster, "the unit's poster");
    need_poster_clip(poster);
    const std::string workbook = paths::workbook(unit);
    if (unit == paths::kUnitWithoutWorkbook) {
      // For this unit the rule is turned round: a workbook that is present is the problem, and its
      // absence is right. The continue keeps the need for a workbook from being applied to it.
      if (present_.count(workbook))
        report_.add({file_of(workbook), {}, {},
                     "unit " + std::to_string(unit) +
                         " has no workbook: its tab screen hides the workbook tab, so this movie is never shown"});
      continue;
    }
    need_movie(workbook, "the unit's workbook");
    need_root_class(workbook, course::Workbook::contract().class_name);
  }
}

// Null has two meanings: the path wasn't found, which is reported here, or it was found but didn't
// parse, which this method leaves unreported.
const media::Movie* LayoutChecker::need_movie(const std::string& path, std::string_view role) {
  if (!present_.count(path)) {
    // Not found by the walk; the player's own open says whether it is missing or out of reach
    // (beneath a linked folder, say).
    std::string problem = file_problem(package_, file_of(path), media::FileKind::Movie);
    // An empty answer means the file can be opened although the walk didn't find it. That still
    // counts as missing, since present_ decides, while any other reason is passed on as it stands.
    if (problem.empty() || problem == "is missing") problem = "missing from the package";
    report_.add({file_of(path), {}, {}, problem + " (" + std::string(role) + ")"});
    return nullptr;
  }
  auto it = movies_.find(path);
  return it == movies_.end() ? nullptr : it->second.get();
}

void LayoutChecker::need_root_class(const std::string& path, std::string_view class_name) {
  auto it = movies_.find(path);
  if (it == movies_.end()) return;
  const media::Symbol* root = it->second->symbol(it->second->root);
  // An empty class name differs from the needed one too, and is shown as "none" so that the
  // message stays readable.
  if (root && root->class_name != class_name)
    report_.add({file_of(path), root->name, {},
                 "root symbol has class " + (root->class_name.empty() ? std::string("none") : root->class_name) +
                     ", needs " + std::string(class_name)});
}

// Checks the named child on frame 1 of the root, first that it is there and then its class. The
// two problems exclude each other, so one call adds at most one entry.
void LayoutChecker::need_root_child(const std::string& path, std::string_view child, std::string_view class_name) {
  auto it = movies_.find(path);
  if (it == movies_.end()) return;
  MovieView view(*it->second, file_of(path));
  const media::Symbol* root = view.root();
  if (!root) return;
  const media::Placement* p = view.child(*root, child, 1);
  if (!p) {
    report_.add({view.file(), root->name, std::string(child),
                 "missing on frame 1 of the root (the screen's clip, class " + std::string(class_name) + ")"});
    return;
  }
  const media::Symbol* s = view.symbol_of(*p);
  // A placement whose symbol can't be found is treated like one without a class: both read "none"
  // and fail the comparison below.
  const std::string found = s && !s->class_name.empty() ? s->class_name : std::string("none");
  if (found != class_name)
    report_.add({view.file(), root->name, std::string(child),
                 "has class " + found + ", needs " + std::string(class_name)});
}

void LayoutChecker::need_poster_clip(const std::string& path) {
  auto it = movies_.find(path);
  if (it == movies_.end()) return;
  MovieView view(*it->second, file_of(path));
  const media::Symbol* root = view.root();
  if (!root) return;
  // The poster clip is recognised by its class alone, whatever its instance name, and one that
  // covers frame 1 is enough. A poster that first appears on frame 2 doesn't count.
  for (const auto& p : root->placements) {
    const media::Symbol* s = view.symbol_of(p);
    if (p.spans(1) && s && s->class_name == course::TalkingPoster::contract().class_name) return;
  }
  report_.add({view.file(), root->name, {},
               "the root holds no poster clip (class " + course::TalkingPoster::contract().class_name + ") on frame 1"});
}

void LayoutChecker::check_unit_tab(const std::string& path, bool hides_the_unit_without_workbook) {
  need_movie(path, "a unit tab screen");
  need_root_child(path, "mainTab_mc", class_of_tab_screen());
  auto it = movies_.find(path);
  if (it == movies_.end()) return;
  MovieView view(*it->second, file_of(path));
  const media::Symbol* root = view.root();
  const media::Placement* p = root ? view.child(*root, "mainTab_mc", 1) : nullptr;
  const media::Symbol* tab = p ? view.symbol_of(*p) : nullptr;
  // Without the tab's symbol there are no settings to read; need_root_child above has already
  // reported the missing child.
  if (!tab) return;
  auto setting = [&](std::string_view name) -> const media::Value* {
    auto s = tab->settings.find(name);
    return s == tab->settings.end() ? nullptr : &s->second;
  };
  const media::Value* unit_screen = setting("unitScreen");
  // A missing unitScreen is accepted, because the class shows a unit by default. Only a value that
  // reads as false is a problem.
  if (unit_screen && !unit_screen->as_bool(true))
    report_.add({view.file(), tab->name, {}, "setting unitScreen is false: the screen would not show a unit"});
  if (hides_the_unit_without_workbook) {
    const media::Value* hide = setting("hideWorkbookFor");
    const std::string unit = std::to_string(paths::kUnitWithoutWorkbook);
    // Here a missing setting is as bad as a wrong one, since nothing would then hide the tab.
    if (!hide || hide->as_number() != paths::kUnitWithoutWorkbook)
      report_.add({view.file(), tab->name, {},
                   "setting hideWorkbookFor is not " + unit + ": unit " + unit +
                       "'s workbook tab would show and load a missing workbook"});
  }
}

}  // namespace content_check

namespace content_check {

// Holds the songs screen to the opposite of the rule in check_unit_tab: unitScreen must be there
// and be false.
void LayoutChecker::check_songs_screen() {
  const std::string song(paths::kSong);
  auto it = movies_.find(song);
  if (it == movies_.end()) return;
  MovieView view(*it->second, file_of(song));
  const media::Symbol* root = view.root();
  const media::Placement* p = root ? view.child(*root, "mainTab_mc", 1) : nullptr;
  const media::Symbol* tab = p ? view.symbol_of(*p) : nullptr;
  // check has already run need_root_child on this clip, so a missing clip or a wrong class is in
  // the report and its settings aren't judged as well.
  if (!tab || tab->class_name != class_of_tab_screen()) return;
  auto flag = tab->settings.find("unitScreen");
  // The class defaults to a unit tab screen, which would put a unit's poster in every tab.
  if (flag == tab->settings.end() || flag->second.as_bool(true))
    report_.add({view.file(), tab->name, {}, "setting unitScreen is not false: the songs screen would show a unit"});
}

}  // namespace content_check

namespace content_check {

// Follows path, root, child on frame 1 and symbol, and gives null as soon as one step fails,
// without reporting anything.
const media::Symbol* LayoutChecker::screen_clip(const std::string& path, std::string_view child) const {
  auto it = movies_.find(path);
  if (it == movies_.end()) return nullptr;
  MovieView view(*it->second, file_of(path));
  const media::Symbol* root = view.root();
  const media::Placement* p = root ? view.child(*root, child, 1) : nullptr;
  return p ? view.symbol_of(*p) : nullptr;
}

void LayoutChecker::check_unit_titles_carried() {
  // The menu stands first, so it is the one named as the carrier when it has the titles; otherwise
  // the first unit tab screen that has them is.
  std::vector<std::pair<std::string, const media::Symbol*>> screens{
      {std::string(paths::kMenu), screen_clip(std::string(paths::kMenu), "mainMenu_mc")}};
  for (int page = course::kFirstPage; page <= course::kLastPage; ++page)
    screens.emplace_back(paths::unit_tab(page), screen_clip(paths::unit_tab(page), "mainTab_mc"));
  const auto carries = [](const media::Symbol* s) { return s && s->settings.count(course::kUnitTitlesSetting) > 0; };
  const auto carrier = std::find_if(screens.begin(), screens.end(), [&](const auto& s) { return carries(s.second); });
  // With no carrier all the screens show the built-in titles and agree with each other, so there
  // is nothing to report.
  if (carrier == screens.end()) return;
  for (const auto& [path, clip] : screens) {
    // A screen whose clip can't be found is skipped, as there is no symbol to name. If the menu
    // and one of three tab screens carry the titles, the other two are reported, each compared
    // with the menu.
    if (!clip || carries(clip)) continue;
    report_.add({file_of(path), clip->name, {},
                 "setting " + std::string(course::kUnitTitlesSetting) +
                     " is missing, so this screen shows the built-in unit titles while " + file_of(carrier->first) +
                     " shows the course's own"});
  }
}

}  // namespace content_check
