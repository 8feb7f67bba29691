#pragma once

#include <cstddef>
#include <cstdint>

#include "media/compose/drawn_raster.hpp"

namespace media::web {

// A raster kept as a canvas in the page, named there by its id. The page's canvas goes with it.
class WebRaster final : public DrawnRaster {
 public:
  WebRaster(RasterFrame frame, int step_x, int step_y) : DrawnRaster(frame, step_x, step_y) {}
  ~WebRaster() override;

  // The page drew something into it (an empty frame, or a picture the page has not, did not).
  void set_drawn(bool drawn) { drawn_ = drawn && !frame().empty(); }
  double js_id() const { return static_cast<double>(id()); }

  bool blank() const override { return !drawn_; }
  // Not known without reading the canvas back: nothing below it is skipped.
  bool opaque() const override { return false; }
  std::uint32_t pixel(int x, int y) const override;
  std::size_t bytes() const override {
    return static_cast<std::size_t>(frame().width) * static_cast<std::size_t>(frame().height) * 4;
  }

 private:
  bool drawn_ = false;
};

}  // namespace media::web
