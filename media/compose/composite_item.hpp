#pragma once

#include <cstdint>
#include <memory>

#include "media/compose/drawn_raster.hpp"
#include "media/compose/pixel_rect.hpp"

namespace media {

// One thing a backend draws: a raster placed on the output, or a plain filled rectangle.
// Two items of the same owner that look the same draw the same pixels, which is how a frame
// finds what changed since the last one.
struct CompositeItem {
  static constexpr int kGraphic = 0, kLines = 1, kSlices = 2;

  const void* owner = nullptr;   // the clip it comes from
  int part = 0;                  // kGraphic, kLines, or kSlices + which of a sliced shape's nine
  std::shared_ptr<const DrawnRaster> raster;   // null: a filled rectangle (or a past frame's item)
  std::uint64_t raster_id = 0;   // which raster, told apart even after it is gone
  std::uint32_t fill = 0;        // premultiplied colour of a filled rectangle, alpha included
  double x = 0, y = 0, w = 0, h = 0;   // the raster's (or the rectangle's) place on the output
  std::uint8_t alpha = 255;
  bool flip_x = false, flip_y = false;
  bool own_size = false;         // a raster at its own size on whole pixels: copied, not scaled
  // Not empty: only this part of the raster, at its own size, repeated over x, y, w, h.
  PixelRect source;
  PixelRect footprint;           // the pixels it can change, within the stage
  PixelRect solid;               // pixels it covers fully: what lies below there never shows

  bool looks_like(const CompositeItem& o) const {
    return raster_id == o.raster_id && fill == o.fill && x == o.x && y == o.y && w == o.w && h == o.h && alpha == o.alpha &&
           flip_x == o.flip_x && flip_y == o.flip_y && footprint == o.footprint &&
           source == o.source;
  }
};

}  // namespace media
