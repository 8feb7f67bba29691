/*
 * Lays out a button as a list of placements: the plate first, then the picture if there is one,
 * then the label. Positions are worked out from the plate's top left corner, and the label's size
 * is fitted to the room the picture leaves.
 */
#include "tools/course-build/button_art.hpp"

#include <algorithm>

#include "tools/course-build/art.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {

namespace {

// The largest size up to `largest` at which the label fits a field of width x height.
double label_size(const ButtonLook& button, double largest, double width, double height) {
  return fitting_text_size(button.label, width, height, largest, 12, true);
}

}  // namespace

nlohmann::json button_children(const ButtonLook& button, MovieBuilder& movie) {
  // A centred 200 x 80 plate starts at (-100, -40); the offsets below are added to this corner, so
  // both origins share one layout.
  const double left = button.centred ? -button.width / 2 : 0;
  const double top = button.centred ? -button.height / 2 : 0;
  nlohmann::json children = nlohmann::json::array();
  children.push_back(art::rect(left, top, button.width, button.height, button.fill, 20, {button.stroke, 4}));
  auto label = [&](double size, double x, double y, double width, double height) {
    children.push_back(art::text(x, y, width, height, button.label, {size, button.text_color, art::Align::Center, true}));
  };
  if (button.picture.empty()) {
    const double size = label_size(button, button.text_size, button.width - 20, button.height - 8);
    label(size, left + 8, top + 4, button.width - 16, button.height - 8);
    return children;
  }
  const std::string picture = movie.picture(button.picture);
  if (button.picture_above) {
    // At height 80 the icon is 46.4 and the label gets 23.6, which caps its text at about 20.
    const double icon = std::min(56.0, button.height * 0.58);
    const double label_h = button.height - icon - 10;
    children.push_back(art::image(left + (button.width - icon) / 2, top + 6, icon, icon, picture));
    const double size = label_size(button, std::min(button.text_size, label_h * 0.85), button.width - 16, label_h);
    label(size, left + 6, top + icon + 6, button.width - 12, label_h);
  } else {
    // On a 200 x 80 plate the icon is 56, so the text starts at 78 and has 110 left.
    const double icon = std::min(56.0, button.height - 20);
    children.push_back(art::image(left + 14, top + (button.height - icon) / 2, icon, icon, picture));
    const double text_left = 14 + icon + 8;
    const double text_w = button.width - text_left - 12;
    const double size = label_size(button, button.text_size, text_w, button.height - 8);
    label(size, left + text_left, top + 4, text_w, button.height - 8);
  }
  return children;
}

}  // namespace coursebuild
