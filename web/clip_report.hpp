#pragma once

#include <string>
#include <string_view>

#include "media/compose/viewport.hpp"

namespace media {
class Clip;
class Stage;
}  // namespace media

namespace media::web {

// A clip by path, as the test driver finds it: names separated by "/", each naming the nearest
// descendant of that name, breadth first ("mainMenu_mc/btnUnitt13" finds the button inside
// whatever slots and roots lie between). Null when there is none.
Clip* find_clip(const Stage& stage, std::string_view path);

// What a browser test sees of a clip, as JSON: "null" when there is no such clip, else
// {"x", "y", "width", "height"}: its bounds on the page in CSS pixels (through the viewport, whose
// output pixels are CSS pixels times `device_pixel_ratio`); "frame"; "label" when its frame
// carries one; "visible": whether it and every parent are visible on the stage; "text"; and
// "pressX", "pressY" when a press there would reach it (the point the test driver would use).
std::string clip_report_json(const Stage& stage, std::string_view path, const Viewport& viewport,
                             double device_pixel_ratio);

}  // namespace media::web
