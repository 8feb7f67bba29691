#pragma once

#include <array>
#include <optional>
#include <string>

#include "media/graphic.hpp"
#include "media/compose/pixel_rect.hpp"
#include "media/compose/raster_frame.hpp"

namespace media {

// A big rectangle (rounded or not, filled or stroked) drawn from a small raster instead of a
// whole one. Between its corners a rectangle's pixels repeat: every column between the left
// and right corners is the same, and so is every row between the top and bottom ones. The
// small raster is the same shape with those runs cut down to one column and one row, drawn at
// the same scale, so its corners fall on the same fractions of a pixel as the whole raster's
// would. The whole shape is then nine pieces of it: four corners as they are, four edges
// repeated along their length and the middle, one colour, filled.
struct NineSlice {
  // Rasters smaller than this many pixels are drawn whole: slicing them saves little.
  static constexpr int kMinPixels = 32 * 1024;

  RasterFrame whole;    // where the whole raster would land
  int left = 0;         // the column of the small raster that repeats (as many before it);
                        // the whole width when none does
  int top = 0;          // the row that repeats, or the whole height
  int cut_x = 0;        // columns of the whole raster the small one leaves out
  int cut_y = 0;        // rows

  // The slicing of a shape drawn at a scale; none for shapes that are not rectangles, are
  // too small to gain, or would not fit a raster at that scale.
  static std::optional<NineSlice> of(const ShapeGraphic& shape, double sx, double sy);

  // The shape the small raster draws: as wide and high as the whole less the cut runs.
  ShapeGraphic small_shape(const ShapeGraphic& shape) const;
  // Its frame: the whole one's scale, cut_x and cut_y pixels smaller.
  RasterFrame small_frame(const ShapeGraphic& shape) const;
  // Names the slicing in a raster key: shapes sliced alike share a small raster.
  std::string key() const;

  // One of the nine: `source` in the small raster, repeated over `place` (pixels from the
  // whole raster's top left corner).
  struct Piece {
    PixelRect source;
    PixelRect place;
  };
  static constexpr std::size_t kMiddle = 4;
  // Row by row from the top left; the middle's source is a single pixel. Pieces of a side
  // that is not cut are empty.
  std::array<Piece, 9> pieces() const;
};

}  // namespace media
