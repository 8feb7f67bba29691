/*
 * Owns a cairo surface with its drawing context and copies the result out as straight-alpha
 * pixels. A size of zero or less, or a surface cairo can't create, leaves both pointers null: ok()
 * is then false and to_bitmap() gives an empty bitmap.
 */
#include "media/sdl/cairo_canvas.hpp"

#include <algorithm>

namespace media::sdl {

CairoCanvas::CairoCanvas(int width, int height) {
  if (width <= 0 || height <= 0) return;
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    // cairo reports failure through an error surface rather than null, so it is released here and
    // the pointer cleared.
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    return;
  }
  cr_ = cairo_create(surface_);
}

CairoCanvas::~CairoCanvas() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

Bitmap CairoCanvas::to_bitmap() {
  Bitmap out;
  if (!surface_) return out;
  // Drawing still pending has to reach memory before the pixels are read directly.
  cairo_surface_flush(surface_);
  out.width = cairo_image_surface_get_width(surface_);
  out.height = cairo_image_surface_get_height(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    // The stride counts bytes and may include padding, while the output rows are packed.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    std::uint32_t* dst = out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width);
    for (int x = 0; x < out.width; ++x) dst[x] = unpremultiply(row[x]);
  }
  return out;
}

}  // namespace media::sdl
