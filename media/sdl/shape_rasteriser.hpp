#pragma once

#include <vector>

#include "media/drawing.hpp"
#include "media/graphic.hpp"
#include "media/compose/raster_box.hpp"
#include "media/sdl/bitmap.hpp"
#include "media/sdl/raster_frame.hpp"

namespace media::sdl {

// Draws a shape with cairo, anti-aliased, into the frame's bitmap (premultiplied pixels).
Bitmap rasterise_shape(const ShapeGraphic& shape, const RasterFrame& frame);

// Draws a line layer's segments as anti-aliased thick lines with round ends. Thickness is in
// the clip's coordinates; 0 draws a hairline of one screen pixel. Premultiplied pixels.
Bitmap rasterise_lines(const std::vector<Drawing::Segment>& segments, const RasterFrame& frame);

}  // namespace media::sdl
