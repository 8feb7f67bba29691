#pragma once

#include "media/clip.hpp"

namespace course {

// The colour transform that the paging screens hand out to dim a control: a brightness from
// -1 to 1 that is applied to one clip at a time.
struct BrightnessTransform {
  double brightness = 0;

  void apply_to(media::Clip& clip) const { clip.set_brightness(brightness); }
};

}  // namespace course
