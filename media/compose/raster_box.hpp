#pragma once

#include <vector>

#include "media/drawing.hpp"
#include "media/geometry.hpp"
#include "media/graphic.hpp"

namespace media {

// The box a shape's pixels cover, its stroke included, in the shape's own coordinates.
Rect shape_raster_box(const ShapeGraphic& shape);
// The box a line layer's segments cover, their thickness included, in the clip's coordinates.
Rect lines_raster_box(const std::vector<Drawing::Segment>& segments);

}  // namespace media
