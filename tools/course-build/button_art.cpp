#include "tools/course-build/button_art.hpp"

#include <algorithm>

namespace coursebuild {

json button_children(const ButtonLook& look, std::set<std::string>& pictures) {
  const double left = look.centred ? -look.width / 2 : 0;
  const double top = look.centred ? -look.height / 2 : 0;
  json children = json::array();
  children.push_back(place_shape(rect_shape(look.width, look.height, look.fill, 20, look.stroke, 4), left, top));
  if (look.picture.empty()) {
    const double size = fitting_size(look.label, look.text_size, look.width - 20);
    children.push_back(place_text("", text_graphic(look.label, size, look.text_color, look.width - 16,
                                                    look.height - 8, "center", true),
                                  left + 8, top + 4));
    return children;
  }
  pictures.insert(look.picture);
  if (look.picture_above) {
    const double icon = std::min(56.0, look.height * 0.58);
    const double label_h = look.height - icon - 10;
    children.push_back(place_image(image_graphic(picture_path(look.picture), icon, icon),
                                   left + (look.width - icon) / 2, top + 6));
    const double size = fitting_size(look.label, std::min(look.text_size, label_h * 0.85), look.width - 16);
    children.push_back(place_text("", text_graphic(look.label, size, look.text_color, look.width - 12, label_h,
                                                    "center", true),
                                  left + 6, top + icon + 6));
  } else {
    const double icon = std::min(56.0, look.height - 20);
    children.push_back(place_image(image_graphic(picture_path(look.picture), icon, icon), left + 14,
                                   top + (look.height - icon) / 2));
    const double text_left = 14 + icon + 8;
    const double text_w = look.width - text_left - 12;
    const double size = fitting_size(look.label, look.text_size, text_w);
    children.push_back(place_text("", text_graphic(look.label, size, look.text_color, text_w, look.height - 8,
                                                    "center", true),
                                  left + text_left, top + 4));
  }
  return children;
}

}  // namespace coursebuild
