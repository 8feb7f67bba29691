#pragma once

#include "media/compose/raster_frame.hpp"
#include "media/sdl/bitmap.hpp"

namespace media::sdl {

// A bitmap with the frame it was drawn in.
struct Raster {
  RasterFrame frame;
  Bitmap bitmap;
};

}  // namespace media::sdl
