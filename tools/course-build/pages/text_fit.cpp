/*
 * Judges whether a line of text fits a box from its character count alone, with no font to
 * measure. The width estimate feeds the fit test, the fit test drives the search for a size, and
 * the strict variant tests the search's result once more.
 */
#include "tools/course-build/pages/text_fit.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace coursebuild {

namespace {

// Characters of a UTF-8 text (continuation bytes don't start a character).
double character_count(std::string_view text) {
  double n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

double estimated_text_width(std::string_view text, double size, bool bold) {
  return character_count(text) * size * (bold ? 0.65 : 0.6);
}

bool text_fits(std::string_view text, double size, double width, double height, bool bold) {
  // A line needs about 1.25 em of height for ascenders and descenders.
  return estimated_text_width(text, size, bold) <= width && size * 1.25 <= height;
}

double fitting_text_size(std::string_view text, double width, double height, double largest, double smallest,
                         bool bold) {
  // Shrinks by one at a time: ten bold characters in a box 160 wide and 52 high start at 30 (195
  // wide) and stop at 24 (156 wide).
  double size = largest;
  while (size > smallest && !text_fits(text, size, width, height, bold)) size -= 1;
  return std::floor(size);
}

double required_text_size(std::string_view text, double width, double height, double largest, double smallest,
                          bool bold) {
  const double size = fitting_text_size(text, width, height, largest, smallest, bold);
  // The search also stops at the smallest size when nothing fits, so its result alone proves
  // nothing.
  if (!text_fits(text, size, width, height, bold))
    throw std::invalid_argument("\"" + std::string(text) + "\" is too long to fit its box of " +
                                std::to_string(static_cast<int>(width)) + " pixels even at " +
                                std::to_string(static_cast<int>(smallest)) + " px");
  return size;
}

}  // namespace coursebuild
