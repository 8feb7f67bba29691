/*
 * Turns the stage into this frame's items and works out the damage by setting them against the
 * last frame's. An update walks, evicts, makes missing rasters and takes the items, in that order;
 * the redraw queries then read the stored items and damage.
 */
#include "media/compose/display_list.hpp"

#include <algorithm>

#include "media/compose/frame_damage.hpp"

namespace media {

const DamageRegion& DisplayList::update(const Stage& stage, const Viewport& viewport, RasterSource& source,
                                        RasterCache& rasters, bool slice_big_shapes, const PixelRect& bounds,
                                        const MakePending& make_pending) {
  // The last frame's items are kept for their places only: their rasters may go now.
  std::vector<CompositeItem> before = std::move(items_);
  // The raster_id stays behind, so looks_like can still compare these items.
  for (auto& item : before) item.raster.reset();
  DisplayWalk walk(stage, viewport, source, slice_big_shapes);
  rasters.evict();
  make_pending(walk);
  rasters.next_frame();
  stage_pixels_ = walk.stage_pixels();
  // Taken after make_pending, because taking drops slots that are still empty.
  items_ = walk.take_items();
  damage_.set_bounds(bounds);
  damage_.clear();
  if (damage_all_) {
    damage_.add_all();
    damage_all_ = false;
  } else {
    add_frame_damage(before, items_, damage_);
  }
  return damage_;
}

std::size_t DisplayList::first_shown(const PixelRect& extents) const {
  // Searches from the top down; with no full cover, drawing starts at item 0.
  for (std::size_t i = items_.size(); i-- > 0;)
    if (items_[i].solid.contains(extents)) return i;
  return 0;
}

bool DisplayList::damaged(const PixelRect& area) const {
  const auto& rects = damage_.rects();
  return std::any_of(rects.begin(), rects.end(), [&](const PixelRect& r) { return r.overlaps(area); });
}

}  // namespace media
