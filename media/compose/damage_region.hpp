#pragma once

#include <vector>

#include "media/compose/pixel_rect.hpp"

namespace media {

// The output pixels that changed in one frame, kept as a few rectangles. Rectangles that
// overlap or lie close are merged while the merge adds little area, so a moving picture's old
// and new places become one rectangle when they overlap and stay two when far apart; many
// rectangles, or ones that cover most of their bounding box, become that box. Every rectangle
// is clipped to the output.
class DamageRegion {
 public:
  // More rectangles than this are not worth presenting one by one.
  static constexpr std::size_t kMaxRects = 8;

  explicit DamageRegion(PixelRect bounds = {}) : bounds_(bounds) {}

  void set_bounds(PixelRect bounds) { bounds_ = bounds; }
  void add(const PixelRect& r);
  void add_all() { add(bounds_); }
  void clear() { rects_.clear(); }
  bool empty() const { return rects_.empty(); }
  // The merged rectangles, which never overlap.
  const std::vector<PixelRect>& rects() const { return rects_; }
  PixelRect extents() const;
  std::int64_t area() const;

 private:
  void merge();

  PixelRect bounds_;
  std::vector<PixelRect> rects_;
};

}  // namespace media
