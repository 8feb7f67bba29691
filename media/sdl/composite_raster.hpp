#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/compose/pixel_rect.hpp"
#include "media/sdl/raster_frame.hpp"

union pixman_image;

namespace media::sdl {

// One rasterisation of a graphic at one scale, as the compositor draws it: premultiplied
// 0xAARRGGBB pixels (pixman's a8r8g8b8) with a pixman image over them.
class CompositeRaster {
 public:
  // Takes the bitmap's pixels, premultiplying straight ones in place.
  CompositeRaster(RasterFrame frame, Bitmap bitmap, int step_x, int step_y);
  ~CompositeRaster();
  CompositeRaster(const CompositeRaster&) = delete;
  CompositeRaster& operator=(const CompositeRaster&) = delete;

  const RasterFrame& frame() const { return frame_; }
  // Null when the raster is blank (nothing to draw).
  pixman_image* image() const { return image_; }
  bool opaque() const { return opaque_; }
  // A new pixman image over a part of the pixels (the caller unrefs it), or null when the part
  // lies outside them or the raster is blank. Nothing is copied.
  pixman_image* view(const PixelRect& part) const;
  // A premultiplied pixel; 0 outside the raster.
  std::uint32_t pixel(int x, int y) const;
  std::size_t bytes() const { return pixels_.size() * sizeof(std::uint32_t); }
  // Unique for the program's run: no two rasters share one, even one made where another was.
  std::uint64_t id() const { return id_; }
  int step_x() const { return step_x_; }
  int step_y() const { return step_y_; }

 private:
  RasterFrame frame_;
  std::vector<std::uint32_t> pixels_;
  pixman_image* image_ = nullptr;
  int width_ = 0, height_ = 0;
  bool opaque_ = false;
  int step_x_ = 0, step_y_ = 0;
  std::uint64_t id_;
};

}  // namespace media::sdl
