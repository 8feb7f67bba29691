/*
 * Builds colours from a packed RGB number with a separate alpha, or from hex text; malformed text
 * gives no colour.
 */
#include "media/color.hpp"

#include <algorithm>
#include <cmath>

namespace media {

Color Color::from_rgb(std::uint32_t rgb, double alpha) {
  // NaN is caught first because clamp would let it through; it counts as opaque. An alpha of 0.5
  // gives 127.5, rounded to 128.
  double a = std::isnan(alpha) ? 1.0 : std::clamp(alpha, 0.0, 1.0);
  return Color{static_cast<std::uint8_t>((rgb >> 16) & 0xff), static_cast<std::uint8_t>((rgb >> 8) & 0xff),
               static_cast<std::uint8_t>(rgb & 0xff), static_cast<std::uint8_t>(std::lround(a * 255))};
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  std::uint8_t channels[4] = {0, 0, 0, 255};
  // Seven characters fill r, g and b and leave alpha at 255; nine add a fourth round for alpha.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int hi = hex_digit(text[1 + i * 2]), lo = hex_digit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace media
