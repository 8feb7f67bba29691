/*
 * Turns a brightness into a multiply-and-add pair and applies such a pair to packed pixels.
 */
#include "media/compose/tint.hpp"

#include <algorithm>
#include <cmath>

namespace media {

Tint Tint::of_brightness(double b) {
  if (!std::isfinite(b)) return {};
  b = std::clamp(b, -1.0, 1.0);
  if (b < 0) return {1 + b, 0};
  // For b = 0.5 both terms are 0.5, so a channel of 100 becomes 177.5, rounded to 178.
  return {1 - b, b};
}

std::uint32_t Tint::apply(std::uint32_t argb) const {
  auto channel = [this](std::uint32_t c) {
    double v = std::clamp(c * mul + add * 255.0, 0.0, 255.0);
    return static_cast<std::uint32_t>(std::lround(v));
  };
  return (argb & 0xff000000u) | (channel((argb >> 16) & 0xff) << 16) | (channel((argb >> 8) & 0xff) << 8) |
         channel(argb & 0xff);
}

}  // namespace media
