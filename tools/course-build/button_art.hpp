#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "tools/course-build/movie_builder.hpp"

namespace coursebuild {

// The drawn look of a button: a rounded plate with an optional picture and a label, centred on
// the clip's origin so that growing it on roll-over keeps it in place.
struct ButtonLook {
  std::string label;
  std::string picture;             // Twemoji code point, or empty
  double width = 200;
  double height = 80;
  std::string fill = "#90be6d";
  std::string stroke = "#5a8f3d";
  std::string text_color = "#2d3142";
  double text_size = 30;
  bool picture_above = false;      // picture over the label instead of beside it
  bool centred = true;             // origin at the plate's centre, or at its top left
};

// The children of a symbol that draws `button`; the picture is recorded in `movie`.
nlohmann::json button_children(const ButtonLook& button, MovieBuilder& movie);

}  // namespace coursebuild
