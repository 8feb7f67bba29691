/*
 * Turns a rasterised bitmap into premultiplied pixels that pixman can draw, and notes whether they
 * are blank or fully opaque. build_composite_raster() draws at the plan's scale, applies the tint,
 * then hands the bitmap to the constructor, which takes over its pixels. A bitmap that is empty,
 * of the wrong size or wholly transparent leaves no image, and the other methods treat that as
 * blank.
 */
#include "media/sdl/composite_raster.hpp"

#include <pixman.h>

#include "media/sdl/cairo_canvas.hpp"

namespace media::sdl {

namespace {
// As cairo_canvas's premultiply, inlined: it runs once for every pixel of every raster.
inline std::uint32_t premultiplied(std::uint32_t argb, std::uint32_t a) {
  if (a == 0) return 0;
  // Adding 127 rounds to the nearest value: 200 at alpha 128 is (25600 + 127) / 255 = 100.
  auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (channel((argb >> 16) & 0xff) << 16) | (channel((argb >> 8) & 0xff) << 8) | channel(argb & 0xff);
}
}  // namespace

CompositeRaster::CompositeRaster(RasterFrame frame, Bitmap bitmap, int step_x, int step_y)
    : DrawnRaster(frame, step_x, step_y), pixels_(std::move(bitmap.pixels)) {
  // The pixels have already been moved out, so they are counted in pixels_; bitmap.empty() still
  // works because it looks only at width and height.
  if (bitmap.empty() || pixels_.size() != static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
    pixels_.clear();
    return;
  }
  // One pass: premultiplied in place, and whether anything shows and everything covers.
  std::uint32_t any = 0, all = 0xff;
  if (bitmap.premultiplied) {
    for (const auto p : pixels_) {
      // OR stays 0 only if each alpha is 0, and AND stays 0xff only if each is 255: alphas 255 and
      // 128 give 128, so not opaque.
      any |= p >> 24;
      all &= p >> 24;
    }
  } else {
    for (auto& p : pixels_) {
      const std::uint32_t a = p >> 24;
      any |= a;
      all &= a;
      if (a != 255) p = premultiplied(p, a);
    }
  }
  if (any == 0) {
    pixels_.clear();
    pixels_.shrink_to_fit();
    return;
  }
  opaque_ = all == 0xff;
  width_ = bitmap.width;
  height_ = bitmap.height;
  // The image points into pixels_ without copying, so the vector must not be resized from here on.
  image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, bitmap.width, bitmap.height, pixels_.data(), bitmap.width * 4);
}

pixman_image* CompositeRaster::view(const PixelRect& part) const {
  if (!image_ || !PixelRect{0, 0, width_, height_}.contains(part)) return nullptr;
  // pixman only reads a source; the pixels stay as they are.
  auto* first = const_cast<std::uint32_t*>(pixels_.data()) + static_cast<std::size_t>(part.y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(part.x);
  // The stride stays that of the whole raster, so each row of the part starts at the right place:
  // in a raster 10 wide, a part at (3, 2) begins at index 23. The view borrows these pixels and
  // must not be used after the raster is gone.
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, part.w, part.h, first, width_ * 4);
}

std::uint32_t CompositeRaster::pixel(int x, int y) const {
  if (!image_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

CompositeRaster::~CompositeRaster() {
  if (image_) pixman_image_unref(image_);
}

std::shared_ptr<const CompositeRaster> build_composite_raster(const RasterCache::Plan& p, const Rasterise& rasterise) {
  Raster raster = rasterise(p.sx, p.sy);
  if (!p.tint.identity()) {
    // The tint works on straight colours.
    Bitmap& b = raster.bitmap;
    for (auto& px : b.pixels) px = p.tint.apply(b.premultiplied ? unpremultiply(px) : px);
    // The tinted pixels are straight now; with the flag left set, the constructor would skip
    // premultiplying them.
    b.premultiplied = false;
  }
  return std::make_shared<const CompositeRaster>(raster.frame, std::move(raster.bitmap), p.step_x, p.step_y);
}

}  // namespace media::sdl
