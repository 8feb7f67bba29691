#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

  // One way the player draws a field of text size `size` on some screen: the whole pixel size
  // of its letters, and the stage scale at which it breaks lines at the narrowest width.
  struct DrawnSize {
    int pixels;
    double scale;
  };
  // Every pixel size the player draws a text of `size` at, for stage scales from `smallest`
  // to `largest`, each at the smallest scale drawn at that size: the one with the narrowest line.
  static std::vector<DrawnSize> drawn_sizes(double size, double smallest, double largest) {
    std::vector<DrawnSize> out;
    for (long p = std::max(1L, std::lround(size * smallest)); p <= std::lround(size * largest); ++p)
      out.push_back({static_cast<int>(p), std::max(smallest, (static_cast<double>(p) - 0.5) / size)});
    return out;
  }

  // Whether the field's text draws on one line when the stage is drawn at `at`. The letters
  // are drawn at exactly `at.pixels` (a scale a hair above at.scale draws at that size; the
  // rasteriser is given it directly, so rounding can't pick its neighbour) and lines break
  // at the field's width at `at.scale`.
  bool on_one_line(const media::TextGraphic& field, const DrawnSize& at) {
    if (field.text.empty()) return true;
    const double pixel_scale = at.pixels / field.size;
    return lines_height(field, at.scale, pixel_scale) <= one_line_height(field.bold, at.pixels, at.scale, pixel_scale) + 0.01;
  }

  // What is wrong with the field as the player draws it on any screen of stage scale
  // `smallest` to `largest`: at the stage's own size, `fault`; at another, a second line.
  std::string fault_on_any_screen(const media::TextGraphic& field, double smallest, double largest) {
    if (std::string fault = this->fault(field); !fault.empty()) return fault;
    for (const auto& at : drawn_sizes(field.size, smallest, largest))
      if (!on_one_line(field, at))
        return "breaks onto a second line at stage scale " + std::to_string(at.scale) + " (" +
               std::to_string(at.pixels) + " px)";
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

  // The height of the drawn lines in pixels, at a scale for the line width and one for the letters.
  double lines_height(media::TextGraphic field, double width_scale, double pixel_scale) {
    field.height = 0;
    return rasteriser_.rasterise(field, field.text, width_scale, pixel_scale).frame.box.height * pixel_scale;
  }
  double one_line_height(bool bold, int pixels, double width_scale, double pixel_scale) {
    auto [it, added] = one_line_.try_emplace({bold, pixels}, 0);
    if (added) {
      media::TextGraphic letter;
      letter.text = "x";
      letter.size = pixels / pixel_scale;
      letter.width = 1000;
      letter.bold = bold;
      it->second = lines_height(letter, width_scale, pixel_scale);
    }
    return it->second;
  }

  std::map<std::pair<bool, int>, double> one_line_;
  media::Log log_;
  media::sdl::TextRasteriser rasteriser_;
};

}  // namespace course_test
