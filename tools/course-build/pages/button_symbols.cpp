#include "tools/course-build/pages/button_symbols.hpp"

#include "tools/course-build/art.hpp"
#include "tools/course-build/pages/layout.hpp"
#include "tools/course-build/look.hpp"

namespace coursebuild {

namespace {

using nlohmann::json;
using namespace layout;

json labelled_button(const std::string& fill, const char* label, double width, double height) {
  art::TextStyle style{36, look::kWhite, art::Align::Center, true};
  return {{"children",
           {art::rect(0, 0, width, height, fill, 22, {"#ffffff", 3}),
            art::text(0, 0, width, height, label, style)}}};
}

// A fat arrow in a rounded button: large enough for a small hand, readable without words.
json arrow_button(bool pointing_right) {
  const double w = kPagerButtonWidth, h = kPagerButtonHeight;
  std::vector<std::pair<double, double>> right = {{35, 30}, {75, 30}, {75, 12}, {118, 40},
                                                  {75, 68}, {75, 50}, {35, 50}};
  if (!pointing_right)
    for (auto& [x, y] : right) x = w - x;
  return {{"children", {art::rect(0, 0, w, h, look::kPager, 24, {"#ffffff", 3}), art::polygon(0, 0, right, look::kWhite)}}};
}

}  // namespace

void add_button_symbols(MovieBuilder& movie) {
  movie.add_symbol(kCheckButton, labelled_button(look::kCheck, "Check", kButtonWidth, kButtonHeight));
  movie.add_symbol(kAgainButton, labelled_button(look::kAgain, "Again", kButtonWidth, kButtonHeight));
  movie.add_symbol(kCloseButton, labelled_button(look::kCheck, "OK", 150, 66));
  movie.add_symbol(kNextButton, arrow_button(true));
  movie.add_symbol(kBackButton, arrow_button(false));
  movie.add_symbol(kDecorStar, {{"children", {art::star(0, 0, 34, look::kStar)}}});
}

}  // namespace coursebuild
