/*
 * Hands out rasters by content key, tint and scale step, calling the supplied rasterise function
 * only when no kept raster will do. Each key and tint pair has one variant holding its rasters,
 * and get stamps both the variant and the raster it returns with the current frame number.
 * end_frame reads those stamps to decide what goes, so it has to run after the frame's last get.
 * Rasters are shared pointers, so one still held by a caller outlives its removal here, though
 * bytes_ no longer counts it.
 */
#include "media/sdl/raster_cache.hpp"

#include <algorithm>
#include <cmath>

#include "media/sdl/cairo_canvas.hpp"
#include "media/sdl/graphic_key.hpp"

namespace media::sdl {

namespace {
// Tints that round to the same 255ths share a variant: mul 0.5 and add 0 append "|t128,0".
std::string variant_key(const std::string& key, const Tint& tint) {
  if (tint.identity()) return key;
  std::string v = key;
  v += "|t";
  v += std::to_string(std::lround(tint.mul * 255));
  v += ',';
  v += std::to_string(std::lround(tint.add * 255));
  return v;
}
}  // namespace

std::shared_ptr<const CompositeRaster> RasterCache::get(const std::string& key, double sx, double sy, double end_sx,
                                                        double end_sy, const Tint& tint, const Rasterise& rasterise) {
  const int kx = scale_step(sx), ky = scale_step(sy);
  const int ex = scale_step(end_sx), ey = scale_step(end_sy);
  Variant& v = variants_[variant_key(key, tint)];
  v.last_frame = frame_;
  auto use = [&](std::size_t i) {
    v.last_used[i] = frame_;
    return v.rasters[i];
  };
  for (std::size_t i = 0; i < v.rasters.size(); ++i)
    if (v.rasters[i]->step_x() == kx && v.rasters[i]->step_y() == ky) return use(i);
  const bool moving = ex != kx || ey != ky;
  // Made at the exact scale asked for, so a still picture is copied pixel for pixel; the step
  // only says which scales are near enough to share it.
  int rx = kx, ry = ky;
  double scale_x = sx, scale_y = sy;
  if (moving) {
    // The largest raster that is not smaller than what shows now: drawn a little smaller.
    std::size_t best = v.rasters.size();
    for (std::size_t i = 0; i < v.rasters.size(); ++i) {
      const auto& r = *v.rasters[i];
      // Among the rasters big enough on both axes the widest wins; with steps 12 and 20 kept and
      // 10 wanted, 20 is used.
      if (r.step_x() >= kx && r.step_y() >= ky &&
          (best == v.rasters.size() || r.step_x() > v.rasters[best]->step_x()))
        best = i;
    }
    if (best != v.rasters.size()) return use(best);
    // Each axis chooses for itself, and the step moves with the scale so later lookups match.
    // Going from steps 10, 10 to 14, 8 makes a 14 by 10 raster, which serves the whole tween.
    if (ex > kx) rx = ex, scale_x = end_sx;
    if (ey > ky) ry = ey, scale_y = end_sy;
  }
  Raster raster = rasterise(scale_x, scale_y);
  if (!tint.identity()) {
    // The tint works on straight colours.
    Bitmap& b = raster.bitmap;
    for (auto& p : b.pixels) p = tint.apply(b.premultiplied ? unpremultiply(p) : p);
    b.premultiplied = false;
  }
  auto made = std::make_shared<const CompositeRaster>(raster.frame, std::move(raster.bitmap), rx, ry);
  ++rasterised_;
  bytes_ += made->bytes();
  v.rasters.push_back(made);
  v.last_used.push_back(frame_);
  return made;
}

void RasterCache::end_frame() {
  auto drop = [this](Variant& v, std::size_t i) {
    bytes_ -= v.rasters[i]->bytes();
    v.rasters.erase(v.rasters.begin() + static_cast<std::ptrdiff_t>(i));
    v.last_used.erase(v.last_used.begin() + static_cast<std::ptrdiff_t>(i));
  };
  std::size_t unshown = 0;
  for (auto it = variants_.begin(); it != variants_.end();) {
    Variant& v = it->second;
    if (v.last_frame == frame_) {
      // A graphic drawn this frame at one scale no longer needs the scales it passed through.
      for (std::size_t i = v.rasters.size(); i-- > 0;)
        if (v.last_used[i] != frame_) drop(v, i);
    } else {
      for (const auto& r : v.rasters) unshown += r->bytes();
    }
    // An empty variant can remain when rasterise throws, because get inserts the entry first; it
    // goes at the end of a later frame.
    it = v.rasters.empty() && v.last_frame != frame_ ? variants_.erase(it) : std::next(it);
  }
  // With unshown variants of 5, 4 and 3 MiB, oldest first, dropping the 5 leaves 7, which is
  // within budget.
  while (unshown > kUnshownBudget) {
    auto oldest = variants_.end();
    for (auto it = variants_.begin(); it != variants_.end(); ++it)
      if (it->second.last_frame != frame_ && (oldest == variants_.end() || it->second.last_frame < oldest->second.last_frame))
        oldest = it;
    if (oldest == variants_.end()) break;
    for (const auto& r : oldest->second.rasters) {
      unshown -= r->bytes();
      bytes_ -= r->bytes();
    }
    variants_.erase(oldest);
  }
  // Advanced last, since the comparisons above need the number get stamped.
  ++frame_;
}

void RasterCache::clear() {
  variants_.clear();
  bytes_ = 0;
}

std::size_t RasterCache::count() const {
  std::size_t n = 0;
  for (const auto& [key, v] : variants_) n += v.rasters.size();
  return n;
}

}  // namespace media::sdl
