#include "tools/content-check/layout_checker.hpp"

#include "media/content_package.hpp"
#include "tools/content-check/movie_view.hpp"
#include "tools/content-check/package_file_check.hpp"

namespace content_check {
namespace {

constexpr int units = 45;
constexpr int unit_without_workbook = 25;
constexpr int reviews = 8;
constexpr int songs = 5;

std::string file_of(const std::string& movie_path) {
  return movie_path + std::string(media::ContentPackage::movie_extension);
}

std::string unit_folder(int unit) { return "contents/mainScenes/units/unit" + std::to_string(unit) + "/"; }

}  // namespace

void LayoutChecker::check() {
  need_movie(launcher_, "the launcher");
  need_root_class(launcher_, "LauncherRoot");
  need_root_child(launcher_, "mainScene_mc", "mainScene_1");
  need_movie("intro", "the intro");
  need_root_child("intro", "mainIntro_mc", "MainIntro");
  need_movie("menu1", "the unit menu");
  need_root_child("menu1", "mainMenu_mc", "U1menu");
  check_unit_tab("unitTab", false);
  for (int page = 1; page <= 4; ++page) check_unit_tab("unitTab" + std::to_string(page), page == 2);
  need_movie("review", "the review screen");
  need_root_child("review", "mainTab_mc", "Story");
  need_movie("song", "the songs screen");
  need_root_child("song", "mainTab_mc", "mainUnitTab_1");
  check_songs_screen();
  for (int s = 1; s <= songs; ++s) need_movie("song/song" + std::to_string(s), "a song of the songs screen");
  for (int r = 1; r <= reviews; ++r)
    need_movie("contents/mainScenes/review/review" + std::to_string(r), "a review of the review screen");

  for (int unit = 1; unit <= units; ++unit) {
    const std::string poster = unit_folder(unit) + "poster";
    need_movie(poster, "the unit's poster");
    need_poster_clip(poster);
    const std::string workbook = unit_folder(unit) + "workbook";
    if (unit == unit_without_workbook) {
      if (present_.count(workbook))
        report_.add({file_of(workbook), {}, {},
                     "unit 25 has no workbook: its tab screen hides the workbook tab, so this movie is never shown"});
      continue;
    }
    need_movie(workbook, "the unit's workbook");
    need_root_class(workbook, "WorkbookRoot");
  }
}

const media::Movie* LayoutChecker::need_movie(const std::string& path, std::string_view role) {
  if (!present_.count(path)) {
    // Not found by the walk; the player's own open says whether it is missing or out of reach
    // (beneath a linked folder, say).
    std::string problem = file_problem(package_, file_of(path), media::FileKind::Movie);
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
  if (root && root->class_name != class_name)
    report_.add({file_of(path), root->name, {},
                 "root symbol has class " + (root->class_name.empty() ? std::string("none") : root->class_name) +
                     ", needs " + std::string(class_name)});
}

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
  for (const auto& p : root->placements) {
    const media::Symbol* s = view.symbol_of(p);
    if (p.spans(1) && s && s->class_name == "Symbol1copy_1") return;
  }
  report_.add({view.file(), root->name, {}, "the root holds no poster clip (class Symbol1copy_1) on frame 1"});
}

void LayoutChecker::check_unit_tab(const std::string& path, bool hides_unit_25) {
  need_movie(path, "a unit tab screen");
  need_root_child(path, "mainTab_mc", "mainUnitTab_1");
  auto it = movies_.find(path);
  if (it == movies_.end()) return;
  MovieView view(*it->second, file_of(path));
  const media::Symbol* root = view.root();
  const media::Placement* p = root ? view.child(*root, "mainTab_mc", 1) : nullptr;
  const media::Symbol* tab = p ? view.symbol_of(*p) : nullptr;
  if (!tab) return;
  auto setting = [&](std::string_view name) -> const media::Value* {
    auto s = tab->settings.find(name);
    return s == tab->settings.end() ? nullptr : &s->second;
  };
  const media::Value* unit_screen = setting("unitScreen");
  if (unit_screen && !unit_screen->as_bool(true))
    report_.add({view.file(), tab->name, {}, "setting unitScreen is false: the screen would not show a unit"});
  if (hides_unit_25) {
    const media::Value* hide = setting("hideWorkbookFor");
    if (!hide || hide->as_number() != unit_without_workbook)
      report_.add({view.file(), tab->name, {},
                   "setting hideWorkbookFor is not 25: unit 25's workbook tab would show and load a missing workbook"});
  }
}

}  // namespace content_check

namespace content_check {

void LayoutChecker::check_songs_screen() {
  auto it = movies_.find("song");
  if (it == movies_.end()) return;
  MovieView view(*it->second, file_of("song"));
  const media::Symbol* root = view.root();
  const media::Placement* p = root ? view.child(*root, "mainTab_mc", 1) : nullptr;
  const media::Symbol* tab = p ? view.symbol_of(*p) : nullptr;
  if (!tab || tab->class_name != "mainUnitTab_1") return;
  auto flag = tab->settings.find("unitScreen");
  // The class defaults to a unit tab screen, which would put a unit's poster in every tab.
  if (flag == tab->settings.end() || flag->second.as_bool(true))
    report_.add({view.file(), tab->name, {}, "setting unitScreen is not false: the songs screen would show a unit"});
}

}  // namespace content_check
