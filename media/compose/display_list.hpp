#pragma once

#include <functional>
#include <vector>

#include "media/compose/composite_item.hpp"
#include "media/compose/damage_region.hpp"
#include "media/compose/display_walk.hpp"
#include "media/compose/raster_cache.hpp"
#include "media/compose/viewport.hpp"

namespace media {

class Stage;

// A backend's display list from one frame to the next: the stage walked into this frame's items,
// the cache's rasters that no longer show let go before the missing ones are made, and the
// output pixels that changed since the last frame. What a backend adds is how it makes rasters
// and how it draws the damaged rectangles from the items.
class DisplayList {
 public:
  using MakePending = std::function<void(DisplayWalk&)>;

  // This frame: `make_pending` makes the rasters the walk found missing and places them.
  // `bounds` are the output's pixels. Empty damage: nothing needs drawing.
  const DamageRegion& update(const Stage& stage, const Viewport& viewport, RasterSource& source, RasterCache& rasters,
                             bool slice_big_shapes, const PixelRect& bounds, const MakePending& make_pending);
  // The next update damages everything: a new target, viewport or background, an expose.
  void damage_all() { damage_all_ = true; }

  const std::vector<CompositeItem>& items() const { return items_; }
  const DamageRegion& damage() const { return damage_; }
  // The stage's pixels on the output, as the last update walked it.
  const PixelRect& stage_pixels() const { return stage_pixels_; }

  // The lowest item a redraw of `extents` must draw: nothing below the topmost item that covers
  // all of it shows.
  std::size_t first_shown(const PixelRect& extents) const;
  // Whether an item's part of the redrawn extents meets a damaged rectangle.
  bool damaged(const PixelRect& area) const;

 private:
  std::vector<CompositeItem> items_;
  DamageRegion damage_;
  bool damage_all_ = true;
  PixelRect stage_pixels_;
};

}  // namespace media
