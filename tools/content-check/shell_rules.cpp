// What the shell's declarations can't say: a review or songs screen's tab movies, which must
// be in the package and one for each tab; and the course's own unit titles, a title for each
// unit, read as the menu and the tab screens read them, each fitting the field it is written in.
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "media/log.hpp"
#include "media/sdl/text_rasteriser.hpp"
#include "shell/content_paths.hpp"
#include "shell/menu_page_row.hpp"
#include "shell/review_screen.hpp"
#include "shell/unit_menu.hpp"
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
  if (!read.problem.empty()) {
    problem(&symbol, {}, "setting " + name + " " + read.problem + ", so the screen shows its built-in titles instead");
    return;
  }

  // Each title as the screen writes it into its field, drawn by the player's own rasteriser at
  // the stage's own size: a title too long for its field runs onto a second line.
  const bool menu = symbol.class_name == course::UnitMenu::contract().class_name;
  std::vector<TitleField> fields = menu ? menu_title_fields(symbol) : tab_title_fields(symbol);
  if (fields.empty()) return;
  media::Log quiet;
  media::sdl::TextRasteriser rasteriser(package_.root(), quiet);
  if (!rasteriser.has_font()) return;
  const auto line_height = [&](media::TextGraphic field) {
    field.height = 0;
    return rasteriser.rasterise(field, field.text, 1, 1).frame.box.height;
  };
  for (const TitleField& f : fields) {
    media::TextGraphic drawn = *f.field;
    drawn.text = read.titles[static_cast<std::size_t>(f.unit - 1)];
    media::TextGraphic letter = drawn;
    letter.text = "x";
    if (line_height(drawn) > line_height(letter) + 0.01)
      problem(&symbol, f.path,
              "the title of unit " + std::to_string(f.unit) + ", \"" + drawn.text +
                  "\", runs onto a second line in its field (" + std::to_string(static_cast<int>(drawn.width)) +
                  " wide at " + std::to_string(static_cast<int>(std::lround(drawn.size))) + " px)");
  }
}

std::vector<MovieChecker::TitleField> MovieChecker::menu_title_fields(const media::Symbol& menu) const {
  std::vector<TitleField> fields;
  for (const course::MenuPageRow& row : course::kMenuPageRows) {
    for (int k = row.first_index; k < row.review_index; ++k) {
      const std::string button = std::string(row.prefix) + std::to_string(k);
      const media::Placement* b = view_.child(menu, button, row.page);
      const media::Symbol* s = b ? view_.symbol_of(*b) : nullptr;
      const media::Placement* t = s ? view_.child(*s, row.title_field, 1) : nullptr;
      const auto* text = t && t->graphic ? std::get_if<media::TextGraphic>(t->graphic.get()) : nullptr;
      if (text) fields.push_back({k + 1, button + "/" + std::string(row.title_field), text});
    }
  }
  return fields;
}

std::vector<MovieChecker::TitleField> MovieChecker::tab_title_fields(const media::Symbol& tab) const {
  std::vector<TitleField> fields;
  const media::Placement* u = view_.child(tab, "unitText", 1);
  const media::Symbol* s = u ? view_.symbol_of(*u) : nullptr;
  const media::Placement* t = s ? view_.child(*s, "txt1", 1) : nullptr;
  const auto* text = t && t->graphic ? std::get_if<media::TextGraphic>(t->graphic.get()) : nullptr;
  if (!text) return fields;
  // A unit tab screen of the package's layout shows the units of its menu page; another one
  // may be handed any unit.
  int first = 1, last = course::paths::kUnitCount;
  for (const course::MenuPageRow& row : course::kMenuPageRows)
    if (view_.file() == course::paths::unit_tab(row.page) + std::string(media::ContentPackage::kMovieExtension)) {
      first = row.first_index + 1;
      last = row.review_index;
    }
  for (int unit = first; unit <= last; ++unit) fields.push_back({unit, "unitText/txt1", text});
  return fields;
}

}  // namespace content_check
