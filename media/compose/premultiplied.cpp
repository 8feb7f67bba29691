/*
 * Converts one packed pixel between the two alpha conventions, keeping the alpha byte and
 * rescaling the colour bytes in integers, rounded to nearest.
 */
#include "media/compose/premultiplied.hpp"

#include <algorithm>

namespace media {

std::uint32_t unpremultiply(std::uint32_t argb) {
  std::uint32_t a = argb >> 24;
  if (a == 0) return 0;
  if (a == 255) return argb;
  // A colour larger than its alpha would spill into the next byte, so it is capped: c = 200 with a
  // = 100 gives 510, stored as 255.
  auto channel = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  std::uint32_t r = channel((argb >> 16) & 0xff), g = channel((argb >> 8) & 0xff), b = channel(argb & 0xff);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

std::uint32_t premultiply(std::uint32_t argb) {
  std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  std::uint32_t r = channel((argb >> 16) & 0xff), g = channel((argb >> 8) & 0xff), b = channel(argb & 0xff);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace media
