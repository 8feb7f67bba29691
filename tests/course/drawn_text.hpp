#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "media/graphic.hpp"
#include "media/log.hpp"
#include "media/sdl/text_rasteriser.hpp"

namespace course_test {

// A text field as the player draws it: through the player's own text rasteriser, so a test
// judges what a child sees, not the builder's idea of it.
class DrawnText {
 public:
  // A package without a fonts folder: the rasteriser finds Andika through fontconfig.
  DrawnText() : rasteriser_(std::filesystem::path("/nonexistent/package"), log_) {}
  bool has_font() const { return rasteriser_.has_font(); }

  // What is wrong with the field as drawn at scale 1, or "" when its text draws on one line
  // with every letter inside the field's box.
  std::string fault(const media::TextGraphic& field) {
    if (field.text.empty()) return "";
    if (line_height(field) > line_height(one_letter(field))) return "breaks onto a second line";
    const media::Rect box = ink(field);
    if (box.empty()) return "draws nothing";
    if (box.x < 0 || box.right() > field.width || box.y < 0 || box.bottom() > field.height)
      return "draws letters from (" + std::to_string(box.x) + ", " + std::to_string(box.y) + ") to (" +
             std::to_string(box.right()) + ", " + std::to_string(box.bottom()) + "), outside its box of " +
             std::to_string(field.width) + " x " + std::to_string(field.height);
    return "";
  }

  // The box of the pixels the letters cover, in the field's coordinates; empty when none.
  media::Rect ink(const media::TextGraphic& field) {
    const auto drawn = rasteriser_.rasterise(field, field.text, 1, 1);
    const auto& frame = drawn.frame;
    int left = frame.width, right = -1, top = frame.height, bottom = -1;
    for (int y = 0; y < drawn.bitmap.height; ++y)
      for (int x = 0; x < drawn.bitmap.width; ++x)
        if (drawn.bitmap.at(x, y) >> 24) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < 0) return {};
    return {frame.box.x + left / frame.sx, frame.box.y + top / frame.sy, (right + 1 - left) / frame.sx,
            (bottom + 1 - top) / frame.sy};
  }

 private:
  static media::TextGraphic one_letter(media::TextGraphic field) {
    field.text = "x";
    return field;
  }
  // The height of the drawn lines: a field of no height grows to just hold them.
  double line_height(media::TextGraphic field) {
    field.height = 0;
    return rasteriser_.rasterise(field, field.text, 1, 1).frame.box.height;
  }

  media::Log log_;
  media::sdl::TextRasteriser rasteriser_;
};

}  // namespace course_test
