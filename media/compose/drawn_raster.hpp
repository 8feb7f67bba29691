#pragma once

#include <cstddef>
#include <cstdint>

#include "media/compose/raster_frame.hpp"

namespace media {

// One rasterisation of a graphic at one scale, as a backend keeps it: the desktop's pixels in
// memory, the web's canvas in the page. The display walk places it; only its backend draws it.
class DrawnRaster {
 public:
  DrawnRaster(RasterFrame frame, int step_x, int step_y);
  virtual ~DrawnRaster() = default;
  DrawnRaster(const DrawnRaster&) = delete;
  DrawnRaster& operator=(const DrawnRaster&) = delete;

  const RasterFrame& frame() const { return frame_; }
  // Nothing shows: no pixel has any alpha.
  virtual bool blank() const = 0;
  // Every pixel covers fully.
  virtual bool opaque() const = 0;
  // A premultiplied pixel 0xAARRGGBB; 0 outside the raster.
  virtual std::uint32_t pixel(int x, int y) const = 0;
  virtual std::size_t bytes() const = 0;
  // Unique for the program's run: no two rasters share one, even one made where another was.
  std::uint64_t id() const { return id_; }
  int step_x() const { return step_x_; }
  int step_y() const { return step_y_; }

 private:
  RasterFrame frame_;
  int step_x_ = 0, step_y_ = 0;
  std::uint64_t id_;
};

}  // namespace media
