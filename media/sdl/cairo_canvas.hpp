#pragma once

#include <cairo.h>

#include "media/compose/premultiplied.hpp"
#include "media/sdl/bitmap.hpp"

namespace media::sdl {

// A cairo image surface of a given pixel size, owned for one rasterisation. cairo draws
// premultiplied pixels; to_bitmap() converts them to the straight alpha that is uploaded.
class CairoCanvas {
 public:
  CairoCanvas(int width, int height);
  ~CairoCanvas();
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  bool ok() const { return cr_ != nullptr; }
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  Bitmap to_bitmap();

 private:
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace media::sdl
