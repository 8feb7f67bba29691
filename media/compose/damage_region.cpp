#include "media/compose/damage_region.hpp"

namespace media {

namespace {
// Two rectangles become their bounding box when it is at most this much bigger than what they
// cover together: drawing a few extra pixels costs less than another pass over the scene.
constexpr double kMergeSlack = 1.3;
// A bounding box covered this much by its rectangles is drawn whole.
constexpr double kCoverToBox = 0.7;
}  // namespace

void DamageRegion::add(const PixelRect& r) {
  PixelRect c = r.intersected(bounds_);
  if (c.empty()) return;
  for (const auto& have : rects_)
    if (have.contains(c)) return;
  rects_.push_back(c);
  merge();
}

void DamageRegion::merge() {
  // Merging two overlapping rectangles leaves none overlapping, since the result replaces both
  // and is tried again against the rest; overlaps that don't pay to merge are merged anyway.
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < rects_.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < rects_.size() && !merged; ++j) {
        const PixelRect& a = rects_[i];
        const PixelRect& b = rects_[j];
        const PixelRect box = a.united(b);
        const double covered = static_cast<double>(a.area() + b.area() - a.intersected(b).area());
        if (a.overlaps(b) || static_cast<double>(box.area()) <= covered * kMergeSlack) {
          rects_[i] = box;
          rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
    }
  }
  const PixelRect box = extents();
  if (rects_.size() > kMaxRects || static_cast<double>(area()) >= kCoverToBox * static_cast<double>(box.area()))
    rects_.assign(1, box);
}

PixelRect DamageRegion::extents() const {
  PixelRect box;
  for (const auto& r : rects_) box = box.united(r);
  return box;
}

std::int64_t DamageRegion::area() const {
  std::int64_t a = 0;
  for (const auto& r : rects_) a += r.area();
  return a;
}

}  // namespace media
