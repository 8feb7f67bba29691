/*
 * Frees the page's canvas and reads its pixels, both only when drawn_ is set.
 */
#include "web/web_raster.hpp"

#include "web/canvas_calls.hpp"

namespace media::web {

WebRaster::~WebRaster() {
  if (drawn_) canvas_raster_free(js_id());
}

std::uint32_t WebRaster::pixel(int x, int y) const { return drawn_ ? canvas_raster_pixel(js_id(), x, y) : 0; }

}  // namespace media::web
