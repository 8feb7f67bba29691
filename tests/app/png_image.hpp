#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace app_test {

// A PNG read back for pixel checks.
class PngImage {
 public:
  explicit PngImage(const std::string& file) : surface_(cairo_image_surface_create_from_png(file.c_str())) {}
  ~PngImage() { cairo_surface_destroy(surface_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return ok() ? cairo_image_surface_get_width(surface_) : 0; }
  int height() const { return ok() ? cairo_image_surface_get_height(surface_) : 0; }
  // 0xRRGGBB of an opaque pixel.
  std::uint32_t pixel(int x, int y) const {
    if (!ok() || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffffu;
  }

 private:
  cairo_surface_t* surface_;
};

// Whether a screenshot's pixel is `want` give or take `steps` in each of red, green and blue:
// what reaches the screen may differ from the exact colours by a few steps.
inline bool near_colour(std::uint32_t got, std::uint32_t want, int steps) {
  for (int shift : {0, 8, 16}) {
    const int g = static_cast<int>((got >> shift) & 0xff), w = static_cast<int>((want >> shift) & 0xff);
    if (std::abs(g - w) > steps) return false;
  }
  return true;
}

}  // namespace app_test
