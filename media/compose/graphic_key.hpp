#pragma once

#include <string>
#include <vector>

#include "media/drawing.hpp"
#include "media/graphic.hpp"

namespace media {

// Scales on a grid of 64 steps per doubling (about 1 %): rasters of one graphic at scales in
// the same step are shared, so a raster is never drawn more than about half a percent off its
// own size.
int scale_step(double scale);

// A key that names a graphic by what it draws, so clips showing the same thing share a raster
// and a graphic released by an unload can never be mistaken for a new one. `text` is the text
// the clip shows (a text field's own, or the one code gave it).
std::string content_key(const Graphic& graphic, const std::string& text);
// The same for a line layer: a hash of its segments, since a layer can hold many.
std::string lines_key(const std::vector<Drawing::Segment>& segments);

}  // namespace media
