#include "tools/course-build/pages/button_symbols.hpp"

#include <cmath>
#include <numbers>

#include "tools/course-build/art.hpp"
#include "tools/course-build/pages/layout.hpp"
#include "tools/course-build/look.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {

namespace {

using nlohmann::json;
using namespace layout;

// What a button shows beside its word, so that a child who can't read tells the buttons apart.
enum class Icon { Tick, RoundArrow, ThumbsUp };

constexpr double kIconPad = 10;

// A thick tick in a box of `size` at (x, y).
json tick(double x, double y, double size, const std::string& color) {
  const std::vector<std::pair<double, double>> unit = {{0.05, 0.55}, {0.2, 0.4}, {0.4, 0.6},
                                                       {0.8, 0.12}, {0.95, 0.27}, {0.4, 0.9}};
  std::vector<std::pair<double, double>> points;
  for (auto [px, py] : unit) points.emplace_back(px * size, py * size);
  return art::polygon(x, y, points, color);
}

// Most of a thick ring, running clockwise from the top right round to the top left, with an
// arrowhead at its end pointing on into the gap: the usual "start again" sign.
json round_arrow(double x, double y, double size, const std::string& color) {
  const double pi = std::numbers::pi;
  const double cx = size / 2, cy = size / 2 + size * 0.05;
  const double outer = size * 0.40, inner = size * 0.24;
  // Angles in screen terms (y down): increasing is clockwise.
  const double from = -pi * 0.3, to = pi * 1.15;
  std::vector<std::pair<double, double>> ring;
  constexpr int kSteps = 24;
  auto at = [&](double radius, double angle) {
    return std::pair<double, double>{cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
  };
  for (int k = 0; k <= kSteps; ++k) ring.push_back(at(outer, from + (to - from) * k / kSteps));
  for (int k = kSteps; k >= 0; --k) ring.push_back(at(inner, from + (to - from) * k / kSteps));
  const double wing = (outer - inner) * 0.75, mid = (outer + inner) / 2;
  const std::vector<std::pair<double, double>> head = {at(outer + wing, to), at(mid, to + 0.75), at(inner - wing, to)};
  return json::array({art::polygon(x, y, ring, color), art::polygon(x, y, head, color)});
}

json icon_art(MovieBuilder& movie, Icon icon, double x, double y, double size) {
  switch (icon) {
    case Icon::Tick: return json::array({tick(x, y, size, look::kWhite)});
    case Icon::RoundArrow: return round_arrow(x, y, size, look::kWhite);
    case Icon::ThumbsUp: return json::array({art::image(x, y, size, size, movie.picture(kThumbsUpPicture))});
  }
  return json::array();
}

// A rounded button with its icon at the left and its word beside it.
json labelled_button(MovieBuilder& movie, const std::string& fill, Icon icon, const char* label, double width,
                     double height) {
  const double icon_size = height - 2 * kIconPad;
  const double text_left = kIconPad + icon_size + 4;
  const double text_width = width - text_left - kIconPad;
  const double size = fitting_text_size(label, text_width, height, 36, 20, true);
  art::TextStyle style{size, look::kWhite, art::Align::Center, true};
  json children = json::array({art::rect(0, 0, width, height, fill, 22, {"#ffffff", 3})});
  for (json part : icon_art(movie, icon, kIconPad + 2, kIconPad, icon_size)) children.push_back(std::move(part));
  children.push_back(art::text(text_left, 0, text_width, height, label, style));
  return {{"children", children}};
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
  movie.add_symbol(kCheckButton, labelled_button(movie, look::kCheck, Icon::Tick, "Check", kButtonWidth, kButtonHeight));
  movie.add_symbol(kAgainButton,
                   labelled_button(movie, look::kAgain, Icon::RoundArrow, "Again", kButtonWidth, kButtonHeight));
  movie.add_symbol(kCloseButton, labelled_button(movie, look::kCheck, Icon::ThumbsUp, "OK", 150, 66));
  movie.add_symbol(kNextButton, arrow_button(true));
  movie.add_symbol(kBackButton, arrow_button(false));
  movie.add_symbol(kDecorStar, {{"children", {art::star(0, 0, 34, look::kStar)}}});
}

}  // namespace coursebuild
