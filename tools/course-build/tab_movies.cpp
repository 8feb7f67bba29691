#include <algorithm>

#include "tools/course-build/button_art.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/look.hpp"

namespace coursebuild {
namespace {

constexpr double tab_h = 96, tab_top = 12;
// The return button spans 20..170; what a screen shows beside it starts at `beside_return`.
constexpr double return_left = 20, beside_return = 190;

// A tab: frame 1 its normal look, frame 2 its look as the current tab.
json tab_symbol(const std::string& label, const std::string& picture, double width, std::set<std::string>& pictures) {
  ButtonLook normal{label, picture, width, tab_h, look::white, look::sea, look::ink, 26};
  normal.picture_above = true;
  normal.centred = false;
  ButtonLook current = normal;
  current.fill = look::sun;
  current.stroke = look::orange;
  json children = json::array();
  for (auto [frame, art] : {std::pair{1, button_children(normal, pictures)}, std::pair{2, button_children(current, pictures)}}) {
    for (auto& p : art) {
      p["frames"] = frame;
      children.push_back(p);
    }
  }
  return json{{"frames", 2}, {"children", children}};
}

struct TabScreen {
  std::string movie;
  std::string class_name;
  json settings;
  std::string return_button;
};

// The parts every tab screen shares: background, header band, the content panel that the
// loaded tab movie draws into, and the return button at the top left, where a way back is
// looked for. The menu keeps that corner free of buttons (its exit is at the top right), so
// the second click of a double click on the return button lands on nothing.
json screen_base(json& symbols, const Course& course, const std::string& return_button, std::set<std::string>& pictures) {
  json c = json::array();
  c.push_back(place_shape(rect_shape(look::stage_width, look::stage_height, look::paper), 0, 0));
  c.push_back(place_shape(rect_shape(look::stage_width, look::header_height, look::sky), 0, 0));
  c.push_back(place_shape(rect_shape(look::content_width + 20, look::content_height + 14, look::white, 30, look::sky, 4),
                          look::content_left - 10, look::content_top - 7));
  ButtonLook back{"Menu", course.pictures.at("menu_return"), 150, tab_h, look::leaf, look::leaf_dark, look::ink, 26};
  back.picture_above = true;
  back.centred = false;
  symbols["ReturnButton"] = {{"children", button_children(back, pictures)}};
  c.push_back(place_symbol(return_button, "ReturnButton", return_left, tab_top));
  return c;
}

PackageMovie finish(PackageMovie movie, json doc, const std::string& class_name, json settings, json children) {
  doc["symbols"]["Root"] = {{"children", {place_symbol("mainTab_mc", "TabScreen", 0, 0)}}};
  doc["symbols"]["TabScreen"] = {{"class", class_name}, {"settings", settings}, {"children", children}};
  movie.document = std::move(doc);
  return movie;
}

// A heading on screens without a unit: a picture and a word at the left of the header.
void add_heading(json& children, const std::string& text, const std::string& picture, std::set<std::string>& pictures) {
  pictures.insert(picture);
  children.push_back(place_image(image_graphic(picture_path(picture), 72, 72), beside_return, 24));
  children.push_back(place_text("", text_graphic(text, fitting_size(text, 40, 140), look::ink, 140, 96, "left", true),
                                beside_return + 80, 12));
}

}  // namespace

std::string unit_folder(int unit) { return "contents/mainScenes/units/unit" + std::to_string(unit); }

std::string unit_tab_name(int page) { return page == 1 ? "unitTab" : "unitTab" + std::to_string(page - 1); }

PackageMovie build_unit_tab(const Course& course, int page) {
  PackageMovie movie;
  movie.path = unit_tab_name(page);
  json doc = movie_document("Root");
  auto& symbols = doc["symbols"];
  const std::string return_button = page == 1 ? "returnBtn1" : "returnBtn";
  json c = screen_base(symbols, course, return_button, movie.pictures);

  // The unit's number in a badge and its title beside it; the screen writes both.
  double title_size = 38;
  for (const auto& unit : course.units) title_size = std::min(title_size, fitting_size(unit.title, 38, 460));
  for (const char* t : {"Me and Friends", "Me and My Home"}) title_size = std::min(title_size, fitting_size(t, 38, 460));
  symbols["UnitText"] = {
      {"children",
       {place_shape(ellipse_shape(92, 92, look::berry, look::white, 4), 0, 0),
        place_text("txt0", text_graphic("", 44, look::white, 92, 92, "center", true), 0, 0),
        place_text("txt1", text_graphic("", title_size, look::ink, 460, 92, "left", true), 106, 0)}}};
  c.push_back(place_symbol("unitText", "UnitText", beside_return, 14));

  const std::pair<std::string, std::string> tabs[] = {{"Poster", course.pictures.at("poster_tab")},
                                                      {"Workbook", course.pictures.at("workbook_tab")},
                                                      {"Quiet", course.pictures.at("quiet_tab")}};
  for (int k = 0; k < 3; ++k) {
    const std::string symbol = "Tab" + tabs[k].first;
    symbols[symbol] = tab_symbol(tabs[k].first, tabs[k].second, 160, movie.pictures);
    c.push_back(place_symbol("btnTab" + std::to_string(k), symbol, 765 + k * 165, tab_top));
  }

  json settings{{"TabNum", 3},
                {"ii", (page - 1) * 10 + 1},
                {"unitScreen", true},
                {"returnButton", return_button},
                {"returnLabel", "F" + std::to_string(page)}};
  if (page == 3) settings["hideWorkbookFor"] = 25;
  return finish(std::move(movie), std::move(doc), "mainUnitTab_1", settings, c);
}

PackageMovie build_review_screen(const Course& course) {
  PackageMovie movie;
  movie.path = "review";
  json doc = movie_document("Root");
  auto& symbols = doc["symbols"];
  json c = screen_base(symbols, course, "returnBtn", movie.pictures);
  add_heading(c, "Review", course.pictures.at("all_reviews"), movie.pictures);
  json paths = json::array();
  for (int k = 0; k < 8; ++k) {
    const std::string symbol = "Tab" + std::to_string(k + 1);
    symbols[symbol] = tab_symbol(std::to_string(k + 1), course.pictures.at("review_tab"), 98, movie.pictures);
    c.push_back(place_symbol("btnTab" + std::to_string(k), symbol, 430 + k * 103, tab_top));
    paths.push_back("contents/mainScenes/review/review" + std::to_string(k + 1));
  }
  json settings{{"TabNum", 8}, {"ii", 1}, {"TabtitlePath", paths}, {"unitScreen", false},
                {"returnButton", "returnBtn"}, {"returnLabel", "F1"}};
  return finish(std::move(movie), std::move(doc), "Story", settings, c);
}

PackageMovie build_song_screen(const Course& course) {
  PackageMovie movie;
  movie.path = "song";
  json doc = movie_document("Root");
  auto& symbols = doc["symbols"];
  json c = screen_base(symbols, course, "returnBtn", movie.pictures);
  add_heading(c, "Songs", course.pictures.at("songs"), movie.pictures);
  json paths = json::array();
  for (int k = 0; k < 5; ++k) {
    const std::string symbol = "Tab" + std::to_string(k + 1);
    // Each song's tab shows the song's first picture, so that children who can't read yet
    // can find their song again.
    const auto& song = course.songs[static_cast<std::size_t>(k)];
    symbols[symbol] = tab_symbol("Song " + std::to_string(k + 1), song.pictures.front(), 150, movie.pictures);
    c.push_back(place_symbol("btnTab" + std::to_string(k), symbol, 430 + k * 162, tab_top));
    paths.push_back("song/song" + std::to_string(k + 1));
  }
  json settings{{"TabNum", 5}, {"ii", 1}, {"TabtitlePath", paths}, {"unitScreen", false},
                {"returnButton", "returnBtn"}, {"returnLabel", "F1"}};
  return finish(std::move(movie), std::move(doc), "mainUnitTab_1", settings, c);
}

}  // namespace coursebuild
