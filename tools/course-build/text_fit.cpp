#include "tools/course-build/text_fit.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/course-build/text_measure.hpp"

namespace coursebuild {

bool text_fits(std::string_view text, double size, double width, double height, bool bold) {
  if (text.empty()) return true;
  // The player draws at the nearest whole pixel size, breaks lines at the field's whole width
  // and centres the drawn line in the field, rounding to a pixel.
  const auto line = TextMeasure::andika().line(text, static_cast<int>(std::lround(size)), bold);
  if (line.width > std::floor(width)) return false;
  const double top = std::round((height - line.height) / 2);
  return top + line.ink_top >= 0 && top + line.ink_bottom <= height && stays_on_one_line(text, size, width, bold);
}

bool stays_on_one_line(std::string_view text, double size, double width, bool bold) {
  if (text.empty()) return true;
  // At scale s the player draws at the pixel size nearest size x s and breaks lines wider
  // than floor(width x s), the line's advance as SDL2_ttf measures it. Of the scales drawn at
  // one pixel size the smallest gives the narrowest line, so each size is tried there.
  const long first = std::max(1L, std::lround(size * kSmallestStageScale));
  const long last = std::lround(size * kLargestStageScale);
  for (long pixels = first; pixels <= last; ++pixels) {
    const double scale = std::max(kSmallestStageScale, (static_cast<double>(pixels) - 0.5) / size);
    if (TextMeasure::andika().width(text, static_cast<int>(pixels), bold) > std::floor(width * scale)) return false;
  }
  return true;
}

double fitting_text_size(std::string_view text, double width, double height, double largest, double smallest,
                         bool bold) {
  double size = std::floor(largest);
  while (size > smallest && !text_fits(text, size, width, height, bold)) size -= 1;
  return size;
}

double required_text_size(std::string_view text, double width, double height, double largest, double smallest,
                          bool bold) {
  const double size = fitting_text_size(text, width, height, largest, smallest, bold);
  if (!text_fits(text, size, width, height, bold))
    throw std::invalid_argument("\"" + std::string(text) + "\" is too long to fit its box of " +
                                std::to_string(static_cast<int>(width)) + " pixels even at " +
                                std::to_string(static_cast<int>(smallest)) + " px");
  return size;
}

}  // namespace coursebuild
