#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "media/compose/drawn_raster.hpp"
#include "media/compose/pixel_rect.hpp"
#include "media/compose/raster_cache.hpp"
#include "media/sdl/raster_frame.hpp"

union pixman_image;

namespace media::sdl {

// One rasterisation of a graphic at one scale, as the compositor draws it: premultiplied
// 0xAARRGGBB pixels (pixman's a8r8g8b8) with a pixman image over them.
class CompositeRaster final : public DrawnRaster {
 public:
  // Takes the bitmap's pixels, premultiplying straight ones in place.
  CompositeRaster(RasterFrame frame, Bitmap bitmap, int step_x, int step_y);
  ~CompositeRaster() override;

  // Null when the raster is blank (nothing to draw).
  pixman_image* image() const { return image_; }
  bool blank() const override { return image_ == nullptr; }
  bool opaque() const override { return opaque_; }
  // A new pixman image over a part of the pixels (the caller unrefs it), or null when the part
  // lies outside them or the raster is blank. Nothing is copied.
  pixman_image* view(const PixelRect& part) const;
  std::uint32_t pixel(int x, int y) const override;
  std::size_t bytes() const override { return pixels_.size() * sizeof(std::uint32_t); }

 private:
  std::vector<std::uint32_t> pixels_;
  pixman_image* image_ = nullptr;
  int width_ = 0, height_ = 0;
  bool opaque_ = false;
};

// Draws a graphic at a scale; any thread the rasteriser allows.
using Rasterise = std::function<Raster(double sx, double sy)>;

// Rasterises to a plan and makes the raster, brightness baked in. Touches no cache state, so
// it may run on any thread (as far as `rasterise` may).
std::shared_ptr<const CompositeRaster> build_composite_raster(const RasterCache::Plan& plan, const Rasterise& rasterise);

}  // namespace media::sdl
