#pragma once

#include <vector>

#include "media/compose/composite_item.hpp"
#include "media/compose/damage_region.hpp"

namespace media {

// Adds to `damage` the pixels that differ between two frames' display lists, bottom first.
// An item is the same one as last frame's of the same clip and part: one that appeared or
// went damages its footprint; one whose raster, place, size, alpha or mirroring changed
// damages its old and its new footprint; one that now lies above an item it lay below damages
// both footprints, which covers where they overlap.
void add_frame_damage(const std::vector<CompositeItem>& before, const std::vector<CompositeItem>& now,
                      DamageRegion& damage);

}  // namespace media
