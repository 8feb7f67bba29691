/*
 * Builds the menu movie as one clip of eleven frames: frames 1 to 5 are the pages of unit buttons,
 * and 6 to 11 show the loading text. A single title size is worked out over all units first,
 * because each page's button symbol is drawn with it. Placements gather in one child list, each
 * with the frames it stands on, while the symbols they name go into the MovieBuilder. The names of
 * the unit and page review buttons come from course::kMenuPageRows, and the titles travel in the
 * clip's settings.
 */
#include <algorithm>
#include <stdexcept>

#include "shell/menu_page_row.hpp"
#include "shell/unit_titles.hpp"
#include "tools/course-build/art.hpp"
#include "tools/course-build/button_art.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/look.hpp"
#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {
namespace {

// The title field starts 94 from the plate's left edge, 16 past the badge, which ends at 12 + 66 =
// 78. With its width of 450 it ends at 544, which leaves 16 at the right as well.
constexpr double kUnitW = 560, kUnitH = 84, kTitleW = kUnitW - 110;

// A unit button: a plate, a round badge for the number and a field for the title; the menu
// writes both texts. The title size fits the longest title the menu writes.
json unit_button(const course::MenuPageRow& page, const std::string& fill, double title_size) {
  json c = json::array();
  // The art is drawn around (0, 0), so the point where a button is placed is its centre.
  c.push_back(art::rect(-kUnitW / 2, -kUnitH / 2, kUnitW, kUnitH, fill, 22, {look::kSea, 3}));
  c.push_back(art::ellipse(-kUnitW / 2 + 12, -33, 66, 66, look::kBerry, {look::kWhite, 3}));
  // Both fields start empty and are found by their names. The names come from the page's row,
  // which is why the pages can't share one button symbol.
  c.push_back(art::named(art::text(-kUnitW / 2 + 12, -33, 66, 66, "", {32, look::kWhite, art::Align::Center, true}),
                         std::string(page.number_field)));
  c.push_back(art::named(art::text(-kUnitW / 2 + 94, -35, kTitleW, 70, "", {title_size, look::kInk, art::Align::Left, true}),
                         std::string(page.title_field)));
  return json{{"children", c}};
}

}  // namespace

PackageMovie build_menu(const Course& course) {
  MovieBuilder movie;
  movie.add_symbol("Root", {{"children", {art::instance("mainMenu_mc", "Menu", 0, 0)}}});

  // The menu writes the course's titles, which its clip carries: the size fits the longest.
  json titles = json::array();
  // 32 is the largest size, and the loop can only lower it. If one title needs 24 while the others
  // fit at 32, every button gets 24, so the pages look alike.
  double title_size = 32;
  for (const auto& unit : course.units) {
    titles.push_back(unit.menu_title);
    try {
      // The title is measured 10 narrower than its field, which leaves a little slack. A title
      // that does not fit even at size 12 ends the build with an error that names its unit's file.
      title_size = std::min(title_size, required_text_size(unit.menu_title, kTitleW - 10, 70, 32, 12, true));
    } catch (const std::invalid_argument& e) {
      // When both titles are the same text the message blames "title", otherwise "menu_title", so
      // the course's writer knows which entry to shorten.
      throw CourseError(unit.file.string() + ": " + (unit.menu_title == unit.title ? "title" : "menu_title") + ": " +
                        e.what() + " on the menu's unit button");
    }
  }

  json c = json::array();
  // Limits a placement to the frames first to last, both included and counted from 1. The
  // placement is taken by value, so the caller's piece stays as it was.
  auto span = [](json p, int first, int last) {
    p["frames"] = json::array({first, last});
    return p;
  };
  c.push_back(span(art::rect(0, 0, look::kStageWidth, look::kStageHeight, look::kPaper), 1, 11));
  c.push_back(span(art::rect(0, 0, look::kStageWidth, 110, look::kSky), 1, 5));
  // The title stands at the top left, where the tab screens have their return button: a
  // double click on that button lands on words, not on a control.
  c.push_back(span(art::text(40, 6, 560, 62, "Choose a unit", {46, look::kInk, art::Align::Left, true}), 1, 5));
  for (int p = 1; p <= 5; ++p)
    c.push_back(span(art::text(40, 66, 560, 40, "Page " + std::to_string(p) + " of 5", {28, look::kInk, art::Align::Left, false}),
                     p, p));

  // The loading frames: a quiet page under the screen that opens.
  c.push_back(span(art::text(240, 320, 800, 80, "Loading...", {52, look::kSea, art::Align::Center, true}), 6, 11));

  // One plate colour for each page, picked by the page's index; another page would need another
  // entry here.
  const std::string page_fills[] = {"#ffd166", "#a0e7e5", "#b4f8c8", "#fbe7c6", "#e4c1f9"};
  for (int p = 0; p < 5; ++p) {
    // Rows are counted from 0 but frames from 1, hence the p + 1 in the symbol names and spans
    // below.
    const course::MenuPageRow& page = course::kMenuPageRows[static_cast<std::size_t>(p)];
    const std::string prefix(page.prefix);
    const std::string button_symbol = "UnitButton" + std::to_string(p + 1);
    movie.add_symbol(button_symbol, unit_button(page, page_fills[p], title_size));
    for (int i = 0; i < page.unit_buttons(); ++i) {
      // Buttons fill the left column downwards, then the right: i = 7 gives column 1, row 2, so x
      // = 945 and y = 172 + 2 * 96 = 364. There is room for ten; an eleventh would land on the
      // sixth.
      const int column = i / 5, row = i % 5;
      const double x = column == 0 ? 335 : 945;
      const double y = 172 + row * 96;
      // The instance name is the row's prefix and a number that runs on from first_index, so a
      // change to the table renames the buttons here too.
      c.push_back(span(art::instance(prefix + std::to_string(page.first_index + i), button_symbol, x, y), p + 1, p + 1));
    }
    // The page's review button: one past its last unit button.
    c.push_back(span(art::instance(prefix + std::to_string(page.review_index), "PageReview", 520, 660),
                     p + 1, p + 1));
  }

  // This look belongs to the review button on each page, while the one built from "all_reviews"
  // stands at the top of all five pages.
  ButtonLook review_look{"Review", course.pictures.at("review"), 230, 84, "#ffe08a", look::kOrange, look::kInk, 32};
  movie.add_symbol("PageReview", {{"children", button_children(review_look, movie)}});
  ButtonLook all_reviews{"Reviews", course.pictures.at("all_reviews"), 200, 80, "#ffe08a", look::kOrange, look::kInk, 28};
  movie.add_symbol("ReviewButton", {{"children", button_children(all_reviews, movie)}});
  ButtonLook exit_look{"Exit", course.pictures.at("exit"), 170, 80, look::kSoftRed, "#c0504d", look::kInk, 30};
  movie.add_symbol("ExitButton", {{"children", button_children(exit_look, movie)}});
  ButtonLook songs_look{"Songs", course.pictures.at("songs"), 230, 84, "#cdb4db", "#8e6aa8", look::kInk, 32};
  movie.add_symbol("SongButton", {{"children", button_children(songs_look, movie)}});

  // Paging buttons: a plate with a big arrow and a word.
  ButtonLook next_look{"Next", "", 200, 84, look::kLeaf, look::kLeafDark, look::kInk, 32};
  json next_art = button_children(next_look, movie);
  // Element 1 of the button's children has to be the word's placement, as its x and width are
  // overwritten here. The word's box then runs from -92 to 28, clear of the arrow, which runs from
  // 40 to 80.
  next_art[1]["x"] = -92;
  next_art[1]["text"]["width"] = 120;
  next_art.push_back(art::polygon(40, -24, {{0, 0}, {40, 24}, {0, 48}}, look::kWhite));
  movie.add_symbol("NextButton", {{"children", next_art}});
  json back_art = button_children(ButtonLook{"Back", "", 200, 84, look::kLeaf, look::kLeafDark, look::kInk, 32}, movie);
  // The mirror of the Next button: the arrow takes -80 to -40 and the word's box -28 to 92.
  back_art[1]["x"] = -28;
  back_art[1]["text"]["width"] = 120;
  back_art.push_back(art::polygon(-80, -24, {{40, 0}, {0, 24}, {40, 48}}, look::kWhite));
  movie.add_symbol("BackButton", {{"children", back_art}});

  c.push_back(span(art::instance("back_mc", "BackButton", 130, 660), 1, 5));
  c.push_back(span(art::instance("next_mc", "NextButton", 1150, 660), 1, 5));
  c.push_back(span(art::instance("song_btn", "SongButton", 790, 660), 1, 5));
  c.push_back(span(art::instance("review", "ReviewButton", 960, 55), 1, 5));
  c.push_back(span(art::instance("exit_btn", "ExitButton", 1170, 55), 1, 5));

  // Labels F1 to F5 name the page frames; the loading frames have no label.
  json labels = json::object();
  for (int p = 1; p <= 5; ++p) labels["F" + std::to_string(p)] = p;
  // The titles are stored in the order of course.units, one entry for each unit.
  movie.add_symbol("Menu", {{"class", "U1menu"},
                            {"settings", {{std::string(course::kUnitTitlesSetting), titles}}},
                            {"frames", 11},
                            {"labels", labels},
                            {"children", c}});
  return movie.finish("menu1", "Root");
}

}  // namespace coursebuild
