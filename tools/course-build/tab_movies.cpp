#include <algorithm>
#include <stdexcept>

#include "shell/content_paths.hpp"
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

constexpr double kTabH = 96, kTabTop = 12;
// The return button spans 20..170; what a screen shows beside it starts at `beside_return`.
constexpr double kReturnLeft = 20, kBesideReturn = 190;

// A tab: frame 1 its normal look, frame 2 its look as the current tab.
json tab_symbol(const std::string& label, const std::string& picture, double width, MovieBuilder& movie) {
  ButtonLook normal{label, picture, width, kTabH, look::kWhite, look::kSea, look::kInk, 26};
  normal.picture_above = true;
  normal.centred = false;
  ButtonLook current = normal;
  current.fill = look::kSun;
  current.stroke = look::kOrange;
  json children = json::array();
  for (auto [frame, drawn] : {std::pair{1, button_children(normal, movie)}, std::pair{2, button_children(current, movie)}}) {
    for (auto& p : drawn) {
      p["frames"] = frame;
      children.push_back(p);
    }
  }
  return json{{"frames", 2}, {"children", children}};
}

// The parts every tab screen shares: background, header band, the content panel that the
// loaded tab movie draws into, and the return button at the top left, where a way back is
// looked for. The menu keeps that corner free of buttons (its exit is at the top right), so
// the second click of a double click on the return button lands on nothing.
json screen_base(MovieBuilder& movie, const Course& course, const std::string& return_button) {
  json c = json::array();
  c.push_back(art::rect(0, 0, look::kStageWidth, look::kStageHeight, look::kPaper));
  c.push_back(art::rect(0, 0, look::kStageWidth, look::kHeaderHeight, look::kSky));
  c.push_back(art::rect(look::kContentLeft - 10, look::kContentTop - 7, look::kContentWidth + 20, look::kContentHeight + 14,
                        look::kWhite, 30, {look::kSky, 4}));
  ButtonLook back{"Menu", course.pictures.at("menu_return"), 150, kTabH, look::kLeaf, look::kLeafDark, look::kInk, 26};
  back.picture_above = true;
  back.centred = false;
  movie.add_symbol("ReturnButton", {{"children", button_children(back, movie)}});
  c.push_back(art::instance(return_button, "ReturnButton", kReturnLeft, kTabTop));
  return c;
}

PackageMovie finish(MovieBuilder& movie, const std::string& path, const std::string& class_name, json settings,
                    json children) {
  movie.add_symbol("Root", {{"children", {art::instance("mainTab_mc", "TabScreen", 0, 0)}}});
  movie.add_symbol("TabScreen", {{"class", class_name}, {"settings", settings}, {"children", children}});
  return movie.finish(path, "Root");
}

// A heading on screens without a unit: a picture and a word at the left of the header.
void add_heading(json& children, const std::string& text, const std::string& picture, MovieBuilder& movie) {
  children.push_back(art::image(kBesideReturn, 24, 72, 72, movie.picture(picture)));
  const double size = fitting_text_size(text, 140, 96, 40, 12, true);
  children.push_back(art::text(kBesideReturn + 80, 12, 140, 96, text, {size, look::kInk, art::Align::Left, true}));
}

}  // namespace

PackageMovie build_unit_tab(const Course& course, int page) {
  MovieBuilder movie;
  const std::string return_button = page == 1 ? "returnBtn1" : "returnBtn";
  json c = screen_base(movie, course, return_button);

  // The unit's number in a badge and its title beside it; the screen writes both, the title
  // from the course's titles its clip carries. The size fits the longest of them.
  json titles = json::array();
  double title_size = 38;
  for (const auto& unit : course.units) {
    titles.push_back(unit.title);
    try {
      title_size = std::min(title_size, required_text_size(unit.title, 460, 92, 38, 12, true));
    } catch (const std::invalid_argument& e) {
      throw CourseError(unit.file.string() + ": title: " + e.what() + " on the unit's tab screen");
    }
  }
  movie.add_symbol("UnitText",
                   {{"children",
                     {art::ellipse(0, 0, 92, 92, look::kBerry, {look::kWhite, 4}),
                      art::named(art::text(0, 0, 92, 92, "", {44, look::kWhite, art::Align::Center, true}), "txt0"),
                      art::named(art::text(106, 0, 460, 92, "", {title_size, look::kInk, art::Align::Left, true}), "txt1")}}});
  c.push_back(art::instance("unitText", "UnitText", kBesideReturn, 14));

  const std::pair<std::string, std::string> tabs[] = {{"Poster", course.pictures.at("poster_tab")},
                                                      {"Workbook", course.pictures.at("workbook_tab")},
                                                      {"Quiet", course.pictures.at("quiet_tab")}};
  for (int k = 0; k < 3; ++k) {
    const std::string symbol = "Tab" + tabs[k].first;
    movie.add_symbol(symbol, tab_symbol(tabs[k].first, tabs[k].second, 160, movie));
    c.push_back(art::instance("btnTab" + std::to_string(k), symbol, 765 + k * 165, kTabTop));
  }

  json settings{{"TabNum", 3},
                {"ii", (page - 1) * 10 + 1},
                {"unitScreen", true},
                {"returnButton", return_button},
                {"returnLabel", "F" + std::to_string(page)},
                {std::string(course::kUnitTitlesSetting), titles}};
  // The unit without a workbook hides the tab on the tab screen of its page.
  const int hidden = course::paths::kUnitWithoutWorkbook;
  if (course::paths::unit_tab(page) == course::paths::unit_tab_for_unit(hidden)) settings["hideWorkbookFor"] = hidden;
  return finish(movie, course::paths::unit_tab(page), "mainUnitTab_1", settings, c);
}

PackageMovie build_review_screen(const Course& course) {
  MovieBuilder movie;
  json c = screen_base(movie, course, "returnBtn");
  add_heading(c, "Review", course.pictures.at("all_reviews"), movie);
  json paths = json::array();
  for (int k = 0; k < 8; ++k) {
    const std::string symbol = "Tab" + std::to_string(k + 1);
    movie.add_symbol(symbol, tab_symbol(std::to_string(k + 1), course.pictures.at("review_tab"), 98, movie));
    c.push_back(art::instance("btnTab" + std::to_string(k), symbol, 430 + k * 103, kTabTop));
    paths.push_back(review_movie_path(k + 1));
  }
  json settings{{"TabNum", 8}, {"ii", 1}, {"TabtitlePath", paths}, {"unitScreen", false},
                {"returnButton", "returnBtn"}, {"returnLabel", "F1"}};
  return finish(movie, "review", "Story", settings, c);
}

PackageMovie build_song_screen(const Course& course) {
  MovieBuilder movie;
  json c = screen_base(movie, course, "returnBtn");
  add_heading(c, "Songs", course.pictures.at("songs"), movie);
  json paths = json::array();
  for (int k = 0; k < 5; ++k) {
    const std::string symbol = "Tab" + std::to_string(k + 1);
    // Each song's tab shows the song's first picture, so that children who can't read yet
    // can find their song again.
    const auto& song = course.songs[static_cast<std::size_t>(k)];
    movie.add_symbol(symbol, tab_symbol("Song " + std::to_string(k + 1), song.pictures.front(), 150, movie));
    c.push_back(art::instance("btnTab" + std::to_string(k), symbol, 430 + k * 162, kTabTop));
    paths.push_back("song/song" + std::to_string(k + 1));
  }
  json settings{{"TabNum", 5}, {"ii", 1}, {"TabtitlePath", paths}, {"unitScreen", false},
                {"returnButton", "returnBtn"}, {"returnLabel", "F1"}};
  return finish(movie, "song", "mainUnitTab_1", settings, c);
}

}  // namespace coursebuild
