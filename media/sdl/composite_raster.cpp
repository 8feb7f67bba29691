#include "media/sdl/composite_raster.hpp"

#include <pixman.h>

#include <algorithm>

#include "media/sdl/cairo_canvas.hpp"

namespace media::sdl {

CompositeRaster::CompositeRaster(RasterFrame frame, Bitmap bitmap, int step_x, int step_y)
    : frame_(frame), pixels_(std::move(bitmap.pixels)), step_x_(step_x), step_y_(step_y) {
  const bool blank =
      bitmap.empty() || std::all_of(pixels_.begin(), pixels_.end(), [](std::uint32_t p) { return (p >> 24) == 0; });
  if (blank || pixels_.size() != static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
    pixels_.clear();
    pixels_.shrink_to_fit();
    return;
  }
  opaque_ = std::all_of(pixels_.begin(), pixels_.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
  if (!opaque_)
    for (auto& p : pixels_) p = premultiply(p);
  image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, bitmap.width, bitmap.height, pixels_.data(), bitmap.width * 4);
}

CompositeRaster::~CompositeRaster() {
  if (image_) pixman_image_unref(image_);
}

}  // namespace media::sdl
