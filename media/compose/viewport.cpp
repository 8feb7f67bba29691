/*
 * Fits a stage into an output by the tighter of the two side ratios and centres it.
 */
#include "media/compose/viewport.hpp"

#include <algorithm>
#include <cmath>

namespace media {

Viewport Viewport::fit(int stage_width, int stage_height, int output_width, int output_height) {
  Viewport v;
  v.stage_width = std::max(1, stage_width);
  v.stage_height = std::max(1, stage_height);
  v.output_width = std::max(0, output_width);
  v.output_height = std::max(0, output_height);
  // An 800 x 600 stage on 1920 x 1080 has ratios 2.4 and 1.8; 1.8 wins, leaving x = 240.
  v.scale = std::min(static_cast<double>(v.output_width) / v.stage_width,
                     static_cast<double>(v.output_height) / v.stage_height);
  // An output without area gives scale 0, which has no inverse.
  if (!(v.scale > 0)) v.scale = 1;
  // Whole-pixel offsets keep 1:1 pictures sharp.
  v.x = std::floor((v.output_width - v.stage_width * v.scale) / 2);
  v.y = std::floor((v.output_height - v.stage_height * v.scale) / 2);
  return v;
}

}  // namespace media
