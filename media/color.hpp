#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace media {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  static Color from_rgb(std::uint32_t rgb, double alpha = 1.0);
  // "#rrggbb" or "#rrggbbaa"; nothing for anything else.
  static std::optional<Color> parse(std::string_view text);
  bool operator==(const Color&) const = default;
};

}  // namespace media
