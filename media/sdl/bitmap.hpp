#pragma once

#include <cstdint>
#include <vector>

namespace media::sdl {

// A rasterised picture ready for upload: 32-bit pixels 0xAARRGGBB, row after row without
// padding, with straight alpha unless `premultiplied` says otherwise. SDL's renderers blend
// straight alpha; the compositor blends premultiplied pixels, which is what cairo draws, so
// rasterisers that can hand cairo's pixels over as they are save two conversions.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  bool premultiplied = false;

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

}  // namespace media::sdl
