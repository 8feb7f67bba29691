#pragma once

#include <cstdint>

namespace media {

// Straight-alpha pixels 0xAARRGGBB from premultiplied ones (cairo's ARGB32, pixman's a8r8g8b8), and back.
std::uint32_t unpremultiply(std::uint32_t argb);
std::uint32_t premultiply(std::uint32_t argb);

}  // namespace media
