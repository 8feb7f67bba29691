#include "media/compose/raster_cache.hpp"

#include <algorithm>
#include <cmath>

#include "media/compose/graphic_key.hpp"

namespace media {

namespace {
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

namespace {
// Whether a raster was made at the request's scale. A frame capped to the largest side, or one
// with nothing in it, was made at whatever scale could be had: it serves as made.
bool made_at(const DrawnRaster& r, const RasterCache::Request& q) {
  const RasterFrame& f = r.frame();
  if (f.empty() || f.width >= RasterFrame::kMaxSide || f.height >= RasterFrame::kMaxSide) return true;
  auto same = [](double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(std::abs(a), std::abs(b)); };
  return same(f.sx, q.sx) && same(f.sy, q.sy);
}
}  // namespace

std::shared_ptr<const DrawnRaster> RasterCache::serving(Variant& v, const Request& q) {
  const int kx = scale_step(q.sx), ky = scale_step(q.sy);
  v.last_frame = frame_;
  auto use = [&](std::size_t i) {
    v.last_used[i] = frame_;
    return v.rasters[i];
  };
  const bool still = scale_step(q.end_sx) == kx && scale_step(q.end_sy) == ky;
  // At rest only a raster made at this very scale serves: one made while a tween passed through
  // the step, a little off it, would be placed by its own rounding, and what shows would depend
  // on the way the screen came to be. While moving, any of the step does.
  const bool at_rest = q.sx == q.end_sx && q.sy == q.end_sy;
  for (std::size_t i = 0; i < v.rasters.size(); ++i)
    if (v.rasters[i]->step_x() == kx && v.rasters[i]->step_y() == ky && (!at_rest || made_at(*v.rasters[i], q)))
      return use(i);
  if (v.costly() && !v.rasters.empty()) return costly_stand_in(v, kx, ky, still, at_rest);
  if (still) return nullptr;
  // Moving: the largest raster that is not smaller than what shows now, drawn a little smaller.
  std::size_t best = v.rasters.size();
  for (std::size_t i = 0; i < v.rasters.size(); ++i) {
    const auto& r = *v.rasters[i];
    if (r.step_x() >= kx && r.step_y() >= ky && (best == v.rasters.size() || r.step_x() > v.rasters[best]->step_x()))
      best = i;
  }
  return best != v.rasters.size() ? use(best) : nullptr;
}

std::shared_ptr<const DrawnRaster> RasterCache::costly_stand_in(Variant& v, int kx, int ky, bool still, bool at_rest) {
  std::size_t nearest = 0;
  auto distance = [&](const DrawnRaster& r) { return std::max(std::abs(r.step_x() - kx), std::abs(r.step_y() - ky)); };
  for (std::size_t i = 1; i < v.rasters.size(); ++i)
    if (distance(*v.rasters[i]) < distance(*v.rasters[nearest])) nearest = i;
  // One of this very step made a little off its scale (by a tween passing through): at rest,
  // the picture is made at its scale, as a fresh screen makes it.
  if (at_rest && distance(*v.rasters[nearest]) == 0) return nullptr;
  // Asked for at one scale frame after frame, or far from what it has (the window's scale
  // changed): made at that scale.
  const bool same_run = still && v.wanted_x == kx && v.wanted_y == ky && v.wanted_last + 1 >= frame_;
  if (!same_run) v.wanted_since = frame_;
  v.wanted_x = kx;
  v.wanted_y = ky;
  v.wanted_last = frame_;
  if (still && (frame_ - v.wanted_since >= kSettleFrames || distance(*v.rasters[nearest]) > kNearSteps)) return nullptr;
  v.last_used[nearest] = frame_;
  return v.rasters[nearest];
}

std::shared_ptr<const DrawnRaster> RasterCache::find(const Request& q) {
  return serving(variants_[variant_key(q.key, q.tint)], q);
}

bool RasterCache::holds(const Plan& p) const {
  auto it = variants_.find(p.variant);
  return it != variants_.end() && std::any_of(it->second.rasters.begin(), it->second.rasters.end(), [&](const auto& r) {
           return r->step_x() == p.step_x && r->step_y() == p.step_y;
         });
}

RasterCache::Plan RasterCache::plan(const Request& q) {
  Plan p;
  p.variant = variant_key(q.key, q.tint);
  p.tint = q.tint;
  // Made at the exact scale asked for, so a still picture is copied pixel for pixel; the step
  // only says which scales are near enough to share it. While moving, the larger of the
  // present and the end scale.
  p.step_x = scale_step(q.sx);
  p.step_y = scale_step(q.sy);
  p.sx = q.sx;
  p.sy = q.sy;
  const int ex = scale_step(q.end_sx), ey = scale_step(q.end_sy);
  if (ex > p.step_x) p.step_x = ex, p.sx = q.end_sx;
  if (ey > p.step_y) p.step_y = ey, p.sy = q.end_sy;
  return p;
}

void RasterCache::add(const Plan& p, const std::shared_ptr<const DrawnRaster>& made, double cost_ms) {
  Variant& v = variants_[p.variant];
  v.last_frame = frame_;
  v.cost_ms = std::max(v.cost_ms, cost_ms);
  bytes_ += made->bytes();
  v.rasters.push_back(made);
  v.last_used.push_back(frame_);
}

std::shared_ptr<const DrawnRaster> RasterCache::keep(const Plan& p, std::shared_ptr<const DrawnRaster> made,
                                                     double cost_ms) {
  ++rasterised_;
  add(p, made, cost_ms);
  return made;
}

std::shared_ptr<const DrawnRaster> RasterCache::adopt(const Plan& p, std::shared_ptr<const DrawnRaster> made,
                                                      double cost_ms) {
  ++adopted_;
  add(p, made, cost_ms);
  return made;
}

void RasterCache::evict() {
  auto drop = [this](Variant& v, std::size_t i) {
    bytes_ -= v.rasters[i]->bytes();
    v.rasters.erase(v.rasters.begin() + static_cast<std::ptrdiff_t>(i));
    v.last_used.erase(v.last_used.begin() + static_cast<std::ptrdiff_t>(i));
  };
  std::size_t unshown = 0, unshown_costly = 0;
  for (auto it = variants_.begin(); it != variants_.end();) {
    Variant& v = it->second;
    if (v.last_frame == frame_) {
      // A graphic drawn this frame at one scale no longer needs the scales it passed through.
      for (std::size_t i = v.rasters.size(); i-- > 0;)
        if (v.last_used[i] != frame_) drop(v, i);
    } else {
      for (const auto& r : v.rasters) (v.costly() ? unshown_costly : unshown) += r->bytes();
    }
    it = v.rasters.empty() ? variants_.erase(it) : std::next(it);
  }
  // Cheap and costly rasters not shown go oldest first, each kind within its own budget.
  auto within = [this](std::size_t& held, std::size_t budget, bool costly) {
    while (held > budget) {
      auto oldest = variants_.end();
      for (auto it = variants_.begin(); it != variants_.end(); ++it)
        if (it->second.last_frame != frame_ && it->second.costly() == costly &&
            (oldest == variants_.end() || it->second.last_frame < oldest->second.last_frame))
          oldest = it;
      if (oldest == variants_.end()) break;
      for (const auto& r : oldest->second.rasters) {
        held -= r->bytes();
        bytes_ -= r->bytes();
      }
      variants_.erase(oldest);
    }
  };
  within(unshown, kUnshownBudget, false);
  within(unshown_costly, kCostlyUnshownBudget, true);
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

}  // namespace media
