// What the shell's screens address in their movies: the launcher's scene, the intro, the
// menu's five pages, the tab screens and the workbook pager.
#include <string>

#include "tools/content-check/movie_checker.hpp"
#include "tools/content-check/package_file_check.hpp"

namespace content_check {
namespace {

constexpr int menu_pages = 5;
constexpr int menu_frames = 11;

std::string menu_prefix(int page) { return "btnUnit" + std::string(static_cast<std::size_t>(page - 1), 't'); }

// Index of the page review button, one past the page's last unit button.
int menu_review_index(int page) { return page < menu_pages ? page * 10 : 45; }

std::string menu_title_field(int page) { return page == 1 ? "unitTxt" : page == 2 ? "unitTxtt" : "unitTxttt"; }
std::string menu_number_field(int page) { return page == 1 ? "txt" : page == 2 ? "txtt" : "txttt"; }

}  // namespace

void MovieChecker::check_scene(const media::Symbol& symbol) {
  need_clip(symbol, "preloader", 1, 100, "the preloader shows frame p at p percent");
  need_text(symbol, "loadingTxt", 1, "shows the loading percentage");
}

void MovieChecker::check_intro(const media::Symbol& symbol) {
  if (symbol.frame_count < 2)
    problem(&symbol, {}, "has " + std::to_string(symbol.frame_count) + " frame, needs 2 (the skip shows frame 2)");
  need(symbol, "intro_image", 1, "stretches in");
  need(symbol, "introTitle", 1, "stretches in");
  need(symbol, "skip_btn", 1, "leads to the menu");
  const media::Symbol* strip = need_clip(symbol, "countact_mc", 1, 1, "the contact strip holds the two links");
  if (!strip) return;
  need(*strip, "website_mc", 1, "opens the website", "countact_mc/website_mc");
  need(*strip, "aboutus_mc", 1, "writes an e-mail", "countact_mc/aboutus_mc");
}

void MovieChecker::check_menu(const media::Symbol& symbol) {
  if (symbol.frame_count < menu_frames)
    problem(&symbol, {},
            "has " + std::to_string(symbol.frame_count) + " frames, needs " + std::to_string(menu_frames) +
                " (five pages, five page loading frames, one review loading frame)");
  for (int page = 1; page <= menu_pages; ++page) {
    const std::string label = "F" + std::to_string(page);
    const int at = symbol.frame_of(label);
    if (at != page)
      problem(&symbol, {},
              "label " + label + (at == 0 ? std::string(" is missing") : " is on frame " + std::to_string(at)) +
                  ", needs frame " + std::to_string(page));
    check_menu_page(symbol, page);
  }
}

void MovieChecker::check_menu_page(const media::Symbol& symbol, int page) {
  const std::string prefix = menu_prefix(page);
  const int first = (page - 1) * 10;
  const int review = menu_review_index(page);
  for (int k = first; k < review; ++k) {
    const std::string name = prefix + std::to_string(k);
    const media::Symbol* button =
        need_clip(symbol, name, page, 1, "unit " + std::to_string(k + 1) + " on page " + std::to_string(page));
    if (!button) continue;
    need_text(*button, menu_title_field(page), 1, "the unit's title", name + "/" + menu_title_field(page));
    need_text(*button, menu_number_field(page), 1, "the unit's number", name + "/" + menu_number_field(page));
  }
  need(symbol, prefix + std::to_string(review), page, "the review button of page " + std::to_string(page));
  for (const char* control : {"next_mc", "back_mc", "exit_btn", "review"})
    need(symbol, control, page, "wired on every page");
}

void MovieChecker::check_tabs(const media::Symbol& symbol) {
  // Absent settings take the defaults of the class: a unit tab screen for mainUnitTab_1, the
  // review screen for Story.
  const bool review_screen = symbol.class_name == "Story";
  const media::Value* unit_flag = setting(symbol, "unitScreen");
  if (unit_flag && !unit_flag->is_bool()) problem(&symbol, {}, "setting unitScreen must be true or false");
  const bool unit_screen = unit_flag && unit_flag->is_bool() ? unit_flag->as_bool() : !review_screen;
  std::optional<int> tabs = review_screen ? 8 : 3;
  if (setting(symbol, "TabNum")) tabs = need_count(symbol, "TabNum", 1, 99);
  for (int k = 0; k < tabs.value_or(0); ++k)
    need_clip(symbol, "btnTab" + std::to_string(k), 1, 2, "a tab: frame 1 normal, frame 2 current");

  const media::Value* ret = setting(symbol, "returnButton");
  std::string return_button = "returnBtn";
  if (ret) {
    if (ret->is_string() && !ret->as_string().empty()) return_button = ret->as_string();
    else problem(&symbol, {}, "setting returnButton must name the return button");
  }
  need(symbol, return_button, 1, "the return button");

  if (const media::Value* label = setting(symbol, "returnLabel")) {
    const std::string& l = label->as_string();
    if (!(l.size() == 2 && l[0] == 'F' && l[1] >= '1' && l[1] <= '5'))
      problem(&symbol, {}, "setting returnLabel must be one of F1 to F5");
  }
  if (const media::Value* hide = setting(symbol, "hideWorkbookFor")) {
    const double unit = hide->as_number(-1);
    if (!hide->is_number() || unit < 1 || unit > 45 || unit != static_cast<int>(unit))
      problem(&symbol, {}, "setting hideWorkbookFor must be a unit number 1 to 45");
  }

  if (unit_screen) {
    const media::Symbol* unit_text = need_clip(symbol, "unitText", 1, 1, "holds the unit's number and title");
    if (unit_text) {
      need_text(*unit_text, "txt0", 1, "the unit's number", "unitText/txt0");
      need_text(*unit_text, "txt1", 1, "the unit's title", "unitText/txt1");
    }
    return;
  }
  // Review and songs screens load their tabs' movies from a fixed list; the review screen's
  // default list is the eight reviews, which the layout check already asks for.
  const media::Value* paths = setting(symbol, "TabtitlePath");
  if (!paths && review_screen) return;
  std::vector<std::string> list = paths ? paths->as_strings() : std::vector<std::string>{};
  if (!paths || !paths->is_list()) {
    problem(&symbol, {}, "setting TabtitlePath is missing (the movie of each tab)");
  } else if (tabs && static_cast<int>(list.size()) < *tabs) {
    problem(&symbol, {},
            "setting TabtitlePath names " + std::to_string(list.size()) + " movies for " + std::to_string(*tabs) +
                " tabs");
  }
  for (std::size_t k = 0; k < list.size(); ++k) {
    auto resolved = media::ContentPackage::resolve(view_.movie().folder(), list[k]);
    std::string why = resolved ? file_problem(package_, *resolved + std::string(media::ContentPackage::movie_extension),
                                              media::FileKind::Movie)
                               : "is missing";
    if (why == "is missing") why += " from the package";
    if (!why.empty()) problem(&symbol, "btnTab" + std::to_string(k), "its movie " + list[k] + " " + why);
  }
}

void MovieChecker::check_workbook_root(const media::Symbol& symbol) {
  const media::Symbol* pager = view_.symbol("Main");
  if (!pager) {
    problem(&symbol, {}, "the movie has no library symbol Main (the pager this root creates)");
  } else if (pager->class_name != "Main") {
    problem(pager, {}, "library symbol Main has class " + (pager->class_name.empty() ? "none" : pager->class_name) +
                           ", needs Main");
  }
}

void MovieChecker::check_pager(const media::Symbol& symbol) {
  for (int page = 1; page <= symbol.frame_count; ++page) {
    need(symbol, "next_mc", page, "pages on");
    need(symbol, "back_mc", page, "pages back");
  }
}

}  // namespace content_check
