#include "media/sdl/compositor.hpp"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <optional>
#include <system_error>
#include <variant>

#include "media/clip.hpp"
#include "media/content_package.hpp"
#include "media/drawing.hpp"
#include "media/log.hpp"
#include "media/stage.hpp"
#include "media/sdl/cairo_canvas.hpp"
#include "media/compose/graphic_key.hpp"
#include "media/sdl/picture_preparer.hpp"
#include "media/sdl/shape_rasteriser.hpp"

namespace media::sdl {

namespace {

pixman_fixed_t fixed(double v) { return pixman_double_to_fixed(v); }

std::uint16_t wide(std::uint32_t channel) { return static_cast<std::uint16_t>(channel * 257); }

pixman_color_t colour_of(std::uint32_t premultiplied) {
  return {wide((premultiplied >> 16) & 0xff), wide((premultiplied >> 8) & 0xff), wide(premultiplied & 0xff),
          wide(premultiplied >> 24)};
}

std::uint8_t byte_of(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

bool same_viewport(const Viewport& a, const Viewport& b) {
  return a.scale == b.scale && a.x == b.x && a.y == b.y && a.stage_width == b.stage_width &&
         a.stage_height == b.stage_height && a.output_width == b.output_width && a.output_height == b.output_height;
}

// The stage's pixels on the output, rounded out as the GL path's clip rectangle is.
PixelRect stage_pixels_of(const Viewport& v) {
  const Rect r = v.stage_rect();
  return PixelRect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                   static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height))}
      .intersected({0, 0, v.output_width, v.output_height});
}

}  // namespace

// What the walk of one frame carries along.
struct Compositor::Walk {
  std::vector<CompositeItem> items;
  // Rasters the frame needs that are not kept yet: made once the walk is done and what no
  // longer shows has been let go. Each fills the placeholder item at `index`.
  struct Pending {
    std::size_t index;
    RasterCache::Request request;
    RasterCache::Rasterise rasterise;
    const Clip* clip;
    int part;
    Transform t;
    double alpha;
    bool any_thread;   // shapes and line layers: cairo on a surface of their own
    std::optional<NineSlice> slice;   // a sliced shape: nine items from `index` on
  };
  std::vector<Pending> pending;
  PixelRect stage;
  bool tweening = false;
  const TweenEngine* tweens = nullptr;
};

Compositor::Compositor(const ContentPackage& package, Log& log)
    : pictures_(package, log), text_(package.root(), log), log_(log) {}

Compositor::~Compositor() {
  if (target_image_) pixman_image_unref(target_image_);
}

std::shared_ptr<MoviePreparer> Compositor::movie_preparer() const { return std::make_shared<PicturePreparer>(prepared_); }

void Compositor::take_prepared(const RasterCache::Request& request) {
  if (prepared_->empty()) return;
  const RasterCache::Plan plan = RasterCache::plan(request);
  auto ready = prepared_->take(plan.variant, plan.step_x, plan.step_y);
  if (ready && !rasters_.find(request)) rasters_.adopt(plan, std::move(ready));
}

void Compositor::bind(const PixelTarget& t) {
  if (target_image_ && t.pixels == target_.pixels && t.width == target_.width && t.height == target_.height &&
      t.pitch == target_.pitch)
    return;
  if (target_image_) pixman_image_unref(target_image_);
  target_image_ = nullptr;
  target_ = t;
  damage_all_ = true;
  if (t.pixels && t.width > 0 && t.height > 0 && t.pitch >= t.width * 4 && t.pitch % 4 == 0)
    target_image_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, t.width, t.height, static_cast<std::uint32_t*>(t.pixels),
                                             t.pitch);
  if (!target_image_ && t.pixels) log_.once("the window's pixels can't be drawn on: nothing is shown");
}

const DamageRegion& Compositor::draw(const Stage& stage, const Viewport& viewport, const PixelTarget& target) {
  bind(target);
  const Color bg = stage.settings().background;
  if (!same_viewport(viewport, viewport_) || bg.r != background_.r || bg.g != background_.g || bg.b != background_.b)
    damage_all_ = true;
  viewport_ = viewport;
  background_ = bg;
  prepared_->set_scale(viewport.scale);

  Walk walk;
  walk.stage = stage_pixels_of(viewport);
  walk.tweens = &stage.tweens();
  walk.tweening = stage.tweens().active();
  walk.items.reserve(items_.size());
  // The last frame's items are kept for their places only: their rasters may go now.
  std::vector<CompositeItem> before = std::move(items_);
  for (auto& item : before) item.raster.reset();
  collect(stage.root(), viewport.stage_to_output(), viewport.scale, viewport.scale, 1.0, Tint{}, walk);
  rasters_.evict();
  make_pending(walk);
  rasters_.next_frame();
  std::erase_if(walk.items, [](const CompositeItem& item) { return !item.owner; });
  items_ = std::move(walk.items);
  damage_.set_bounds(PixelRect{0, 0, target_.width, target_.height});
  damage_.clear();
  if (damage_all_) {
    damage_.add_all();
    damage_all_ = false;
  } else {
    find_damage(before);
  }
  if (!damage_.empty() && target_image_) redraw(walk.stage);
  return damage_;
}

void Compositor::make_pending(Walk& walk) {
  // One job per raster to make: clips showing the same graphic share one.
  struct Job {
    RasterCache::Plan plan;
    const RasterCache::Rasterise* rasterise;
    bool any_thread;
    std::shared_ptr<const CompositeRaster> made;
  };
  std::vector<Job> jobs;
  std::vector<std::size_t> job_of(walk.pending.size());
  std::unordered_map<std::string, std::size_t> by_name;
  for (std::size_t i = 0; i < walk.pending.size(); ++i) {
    auto& p = walk.pending[i];
    RasterCache::Plan plan = rasters_.plan(p.request);
    std::string name = plan.variant + "|" + std::to_string(plan.step_x) + "," + std::to_string(plan.step_y);
    auto [it, fresh] = by_name.emplace(std::move(name), jobs.size());
    if (fresh) jobs.push_back({std::move(plan), &p.rasterise, p.any_thread, nullptr});
    job_of[i] = it->second;
  }
  // A new screen brings many rasters at once; its shapes are drawn on helper threads while this
  // one draws its pictures and text (their libraries are not made for threads).
  std::vector<std::size_t> shared;
  for (std::size_t j = 0; j < jobs.size(); ++j)
    if (jobs[j].any_thread) shared.push_back(j);
  const std::size_t helpers = shared.size() < 2 ? 0 : std::min<std::size_t>(kRasterHelpers, shared.size());
  auto share = [&jobs, &shared, helpers](std::size_t h) {
    for (std::size_t k = h; k < shared.size(); k += helpers)
      jobs[shared[k]].made = RasterCache::build(jobs[shared[k]].plan, *jobs[shared[k]].rasterise);
  };
  std::vector<std::future<void>> running;
  for (std::size_t h = 0; h < helpers; ++h) {
    try {
      running.push_back(std::async(std::launch::async, share, h));
    } catch (const std::system_error&) {
      share(h);   // no thread to be had: done here instead
    }
  }
  for (auto& job : jobs)
    if (!job.any_thread || helpers == 0) job.made = RasterCache::build(job.plan, *job.rasterise);
  for (auto& r : running) r.get();
  for (auto& job : jobs) job.made = rasters_.keep(job.plan, std::move(job.made));
  for (std::size_t i = 0; i < walk.pending.size(); ++i) {
    const auto& p = walk.pending[i];
    if (p.slice)
      place_slices(*p.clip, *p.slice, jobs[job_of[i]].made, p.t, p.alpha, walk.stage, &walk.items[p.index]);
    else
      walk.items[p.index] = place(*p.clip, p.part, jobs[job_of[i]].made, p.t, p.alpha, walk.stage);
  }
}

void Compositor::collect(const Clip& clip, const Transform& outer, double end_sx, double end_sy, double alpha,
                         const Tint& outer_tint, Walk& walk) {
  if (!clip.visible()) return;
  alpha *= std::clamp(clip.alpha(), 0.0, 1.0);
  if (alpha <= 0) return;
  const Transform t = outer.then_inner(clip.local_transform());
  if (t.sx == 0 || t.sy == 0 || !std::isfinite(t.sx) || !std::isfinite(t.sy)) return;
  // The scale a running tween takes this clip to, so its pictures keep one raster through it.
  double ex = end_sx * clip.scale_x(), ey = end_sy * clip.scale_y();
  if (walk.tweening) {
    if (auto v = walk.tweens->end_value(clip, TweenProperty::ScaleX)) ex = end_sx * *v;
    if (auto v = walk.tweens->end_value(clip, TweenProperty::ScaleY)) ey = end_sy * *v;
  }
  const Tint tint = clip.brightness() != 0 ? Tint::of_brightness(clip.brightness()).inside(outer_tint) : outer_tint;
  if (clip.graphic()) add_graphic(clip, t, ex, ey, alpha, tint, walk);
  if (const Drawing* d = clip.drawing_if_any(); d && !d->segments().empty()) {
    const auto* segments = &d->segments();
    add_raster(clip, CompositeItem::kLines, {lines_key(*segments), std::abs(t.sx), std::abs(t.sy), std::abs(t.sx), std::abs(t.sy), tint},
               [segments](double rx, double ry) {
                 Raster r;
                 r.frame = RasterFrame::of(lines_raster_box(*segments), rx, ry);
                 r.bitmap = rasterise_lines(*segments, r.frame);
                 return r;
               },
               t, alpha, walk, true);
  }
  for (const auto& child : clip.children()) collect(*child, t, ex, ey, alpha, tint, walk);
}

void Compositor::add_graphic(const Clip& clip, const Transform& t, double end_sx, double end_sy, double alpha,
                             const Tint& tint, Walk& walk) {
  const Graphic& g = *clip.graphic();
  const double sx = std::abs(t.sx), sy = std::abs(t.sy);
  const double ex = std::abs(end_sx), ey = std::abs(end_sy);
  if (const auto* text = std::get_if<TextGraphic>(&g)) {
    const std::string* shown = &clip.text();
    if (shown->empty()) return;
    add_raster(clip, CompositeItem::kGraphic, {content_key(g, *shown), sx, sy, ex, ey, tint},
               [this, text, shown](double rx, double ry) { return text_.rasterise(*text, *shown, rx, ry); }, t, alpha,
               walk);
  } else if (const auto* shape = std::get_if<ShapeGraphic>(&g)) {
    const Rect out = t.apply(Rect{0, 0, shape->width, shape->height});
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-3; };
    // A plain rectangle on whole pixels is filled directly: anti-aliasing would change nothing.
    if (shape->kind == ShapeGraphic::Kind::Rect && shape->radius <= 0 && shape->fill &&
        !(shape->stroke && shape->stroke_width > 0) && whole(out.x) && whole(out.y) && whole(out.right()) &&
        whole(out.bottom())) {
      CompositeItem item;
      item.owner = &clip;
      item.x = std::round(out.x);
      item.y = std::round(out.y);
      item.w = std::round(out.right()) - item.x;
      item.h = std::round(out.bottom()) - item.y;
      const std::uint32_t c = tint.apply(0xff000000u | static_cast<std::uint32_t>(shape->fill->r) << 16 |
                                         static_cast<std::uint32_t>(shape->fill->g) << 8 | shape->fill->b);
      const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * shape->fill->a));
      if (a == 0) return;
      item.fill = premultiply((c & 0xffffffu) | static_cast<std::uint32_t>(a) << 24);
      item.footprint = PixelRect::around(Rect{item.x, item.y, item.w, item.h}).intersected(walk.stage);
      if (item.footprint.empty()) return;
      if (a == 255) item.solid = item.footprint;
      walk.items.push_back(std::move(item));
      return;
    }
    // Not while a tween scales it: one raster then serves many scales, and slices fit only one.
    if (slicing_ && t.sx > 0 && t.sy > 0 && scale_step(sx) == scale_step(ex) && scale_step(sy) == scale_step(ey))
      if (auto slice = NineSlice::of(*shape, sx, sy)) {
        add_slices(clip, *shape, *slice, tint, t, alpha, walk);
        return;
      }
    add_raster(clip, CompositeItem::kGraphic, {content_key(g, {}), sx, sy, ex, ey, tint},
               [shape](double rx, double ry) {
                 Raster r;
                 r.frame = RasterFrame::of(shape_raster_box(*shape), rx, ry);
                 r.bitmap = rasterise_shape(*shape, r.frame);
                 return r;
               },
               t, alpha, walk, true);
  } else if (const auto* image = std::get_if<ImageGraphic>(&g)) {
    RasterCache::Request request{content_key(g, {}), sx, sy, ex, ey, tint};
    take_prepared(request);
    add_raster(clip, CompositeItem::kGraphic, std::move(request),
               [this, image, movie = clip.movie()](double rx, double ry) {
                 Raster r;
                 r.frame = RasterFrame::of(Rect{0, 0, image->width, image->height}, rx, ry);
                 r.bitmap = pictures_.rasterise(*image, movie.get(), r.frame);
                 return r;
               },
               t, alpha, walk);
  }
}

void Compositor::add_raster(const Clip& clip, int part, RasterCache::Request request,
                            RasterCache::Rasterise rasterise, const Transform& t, double alpha, Walk& walk,
                            bool any_thread) {
  if (auto kept = rasters_.find(request)) {
    CompositeItem item = place(clip, part, std::move(kept), t, alpha, walk.stage);
    if (item.owner) walk.items.push_back(std::move(item));
    return;
  }
  walk.pending.push_back(
      {walk.items.size(), std::move(request), std::move(rasterise), &clip, part, t, alpha, any_thread, std::nullopt});
  walk.items.emplace_back();
}

void Compositor::add_slices(const Clip& clip, const ShapeGraphic& shape, const NineSlice& slice, const Tint& tint,
                            const Transform& t, double alpha, Walk& walk) {
  const double sx = slice.whole.sx, sy = slice.whole.sy;
  RasterCache::Request request{content_key(*clip.graphic(), {}) + slice.key(), sx, sy, sx, sy, tint};
  const std::size_t at = walk.items.size();
  walk.items.resize(at + 9);
  if (auto kept = rasters_.find(request)) {
    place_slices(clip, slice, kept, t, alpha, walk.stage, &walk.items[at]);
    return;
  }
  walk.pending.push_back({at, std::move(request),
                          [shape = &shape, slice](double, double) {
                            Raster r;
                            r.frame = slice.small_frame(*shape);
                            r.bitmap = rasterise_shape(slice.small_shape(*shape), r.frame);
                            return r;
                          },
                          &clip, CompositeItem::kSlices, t, alpha, true, slice});
}

void Compositor::place_slices(const Clip& clip, const NineSlice& slice,
                              const std::shared_ptr<const CompositeRaster>& raster, const Transform& t, double alpha,
                              const PixelRect& stage, CompositeItem* at) {
  if (!raster || !raster->image()) return;
  const std::uint8_t a = byte_of(alpha);
  if (a == 0) return;
  // Where the whole raster's top left pixel would go.
  const int ox = static_cast<int>(std::lround(t.tx + t.sx * slice.whole.box.x));
  const int oy = static_cast<int>(std::lround(t.ty + t.sy * slice.whole.box.y));
  const auto pieces = slice.pieces();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const NineSlice::Piece& piece = pieces[i];
    CompositeItem item;
    item.x = ox + piece.place.x;
    item.y = oy + piece.place.y;
    item.w = piece.place.w;
    item.h = piece.place.h;
    item.footprint = PixelRect{ox + piece.place.x, oy + piece.place.y, piece.place.w, piece.place.h}.intersected(stage);
    if (item.footprint.empty()) continue;
    item.owner = &clip;
    item.part = CompositeItem::kSlices + static_cast<int>(i);
    if (i == NineSlice::kMiddle) {
      // One colour: a plain fill, the raster's own pixel faded by the clip's alpha.
      const std::uint32_t p = raster->pixel(piece.source.x, piece.source.y);
      auto faded = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      item.fill = faded(p >> 24) << 24 | faded((p >> 16) & 0xff) << 16 | faded((p >> 8) & 0xff) << 8 | faded(p & 0xff);
      if ((item.fill >> 24) == 0) continue;
      if ((item.fill >> 24) == 255) item.solid = item.footprint;
    } else {
      item.alpha = a;
      item.own_size = true;
      item.source = piece.source;
      item.raster_id = raster->id();
      item.raster = raster;
    }
    at[i] = std::move(item);
  }
}

CompositeItem Compositor::place(const Clip& clip, int part, std::shared_ptr<const CompositeRaster> raster,
                                const Transform& t, double alpha, const PixelRect& stage) {
  CompositeItem item;
  if (!raster || !raster->image()) return item;
  const RasterFrame& f = raster->frame();
  // The bitmap covers the frame's box from its top left corner, at the frame's own scale.
  const Rect out = t.apply(Rect{f.box.x, f.box.y, f.width / f.sx, f.height / f.sy});
  item.alpha = byte_of(alpha);
  if (item.alpha == 0) return item;
  item.flip_x = t.sx < 0;
  item.flip_y = t.sy < 0;
  item.x = out.x;
  item.y = out.y;
  item.w = out.width;
  item.h = out.height;
  // A raster drawn at its own size goes on whole pixels, so it stays sharp.
  if (std::abs(out.width - f.width) < 0.5 && std::abs(out.height - f.height) < 0.5) {
    item.own_size = true;
    item.x = std::round(out.x);
    item.y = std::round(out.y);
    item.w = f.width;
    item.h = f.height;
  }
  item.footprint = PixelRect::around(Rect{item.x, item.y, item.w, item.h}).intersected(stage);
  if (item.footprint.empty()) return item;
  if (raster->opaque() && item.alpha == 255) {
    if (item.own_size) {
      item.solid = item.footprint;
    } else {
      // Scaled, the edge pixels blend with what lies outside the raster.
      const int m = 1 + static_cast<int>(std::ceil(std::max(item.w / f.width, item.h / f.height)));
      const PixelRect a = PixelRect::around(Rect{item.x, item.y, item.w, item.h});
      item.solid = PixelRect{a.x + m, a.y + m, a.w - 2 * m, a.h - 2 * m}.intersected(stage);
    }
  }
  item.owner = &clip;
  item.part = part;
  item.raster_id = raster->id();
  item.raster = std::move(raster);
  return item;
}

void Compositor::find_damage(const std::vector<CompositeItem>& before) {
  // An item is the same one as last frame's of the same clip and part.
  struct Part {
    const void* owner;
    int part;
    bool operator==(const Part&) const = default;
  };
  struct PartHash {
    std::size_t operator()(const Part& p) const {
      return std::hash<const void*>()(p.owner) ^ (static_cast<std::size_t>(p.part) * 0x9e3779b97f4a7c15ull);
    }
  };
  std::unordered_map<Part, std::size_t, PartHash> index;
  index.reserve(before.size());
  for (std::size_t i = 0; i < before.size(); ++i) index[{before[i].owner, before[i].part}] = i;
  std::vector<bool> matched(before.size(), false);
  std::size_t last = 0;
  bool any = false;
  for (const auto& item : items_) {
    auto it = index.find({item.owner, item.part});
    if (it == index.end()) {
      damage_.add(item.footprint);
      continue;
    }
    const CompositeItem& old = before[it->second];
    matched[it->second] = true;
    // One that now lies above something it lay below changes what shows where they overlap.
    const bool reordered = any && it->second < last;
    if (!any || it->second > last) last = it->second;
    any = true;
    if (reordered || !item.looks_like(old)) {
      damage_.add(old.footprint);
      damage_.add(item.footprint);
    }
  }
  for (std::size_t i = 0; i < before.size(); ++i)
    if (!matched[i]) damage_.add(before[i].footprint);
}

void Compositor::redraw(const PixelRect& stage) {
  const auto& rects = damage_.rects();
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const auto& r : rects) boxes.push_back({r.x, r.y, r.right(), r.bottom()});
  // The bars and the stage's background first.
  pixman_color_t bg = colour_of(0xff000000u | static_cast<std::uint32_t>(background_.r) << 16 |
                                static_cast<std::uint32_t>(background_.g) << 8 | background_.b);
  pixman_image_set_clip_region32(target_image_, nullptr);
  pixman_image_fill_boxes(PIXMAN_OP_SRC, target_image_, &bg, static_cast<int>(boxes.size()), boxes.data());

  pixman_region32_t region, stage_region;
  pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
  pixman_region32_init_rect(&stage_region, stage.x, stage.y, static_cast<unsigned>(std::max(0, stage.w)),
                            static_cast<unsigned>(std::max(0, stage.h)));
  pixman_region32_intersect(&region, &region, &stage_region);
  pixman_region32_fini(&stage_region);
  if (pixman_region32_not_empty(&region)) {
    const pixman_box32_t* e = pixman_region32_extents(&region);
    const PixelRect extents{e->x1, e->y1, e->x2 - e->x1, e->y2 - e->y1};
    pixman_image_set_clip_region32(target_image_, &region);
    // Nothing below the topmost item that covers all of it shows.
    std::size_t first = 0;
    for (std::size_t i = items_.size(); i-- > 0;)
      if (items_[i].solid.contains(extents)) {
        first = i;
        break;
      }
    for (std::size_t i = first; i < items_.size(); ++i) {
      const CompositeItem& item = items_[i];
      const PixelRect area = item.footprint.intersected(extents);
      if (area.empty()) continue;
      if (!std::any_of(rects.begin(), rects.end(), [&](const PixelRect& r) { return r.overlaps(area); })) continue;
      pixman_image_t* mask = nullptr;
      if (item.alpha < 255) {
        pixman_color_t a{0, 0, 0, wide(item.alpha)};
        mask = pixman_image_create_solid_fill(&a);
      }
      if (item.raster && !item.source.empty()) {
        // A piece of a sliced shape: its part of the raster, repeated from the item's corner on.
        if (pixman_image_t* piece = item.raster->view(item.source)) {
          pixman_image_set_repeat(piece, PIXMAN_REPEAT_NORMAL);
          const int ix = static_cast<int>(item.x), iy = static_cast<int>(item.y);
          pixman_image_composite32(PIXMAN_OP_OVER, piece, mask, target_image_, area.x - ix, area.y - iy, 0, 0, area.x,
                                   area.y, area.w, area.h);
          pixman_image_unref(piece);
        }
      } else if (!item.raster) {
        pixman_color_t c = colour_of(item.fill);
        pixman_image_t* solid = pixman_image_create_solid_fill(&c);
        pixman_image_composite32((item.fill >> 24) == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, solid, nullptr,
                                 target_image_, 0, 0, 0, 0, area.x, area.y, area.w, area.h);
        pixman_image_unref(solid);
      } else {
        pixman_image_t* src = item.raster->image();
        const RasterFrame& f = item.raster->frame();
        if (item.own_size && !item.flip_x && !item.flip_y) {
          pixman_image_set_transform(src, nullptr);
          pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
          const int ix = static_cast<int>(item.x), iy = static_cast<int>(item.y);
          const bool copy = item.raster->opaque() && !mask;
          pixman_image_composite32(copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, src, mask, target_image_, area.x - ix,
                                   area.y - iy, 0, 0, area.x, area.y, area.w, area.h);
        } else {
          // From output pixels to the raster's: scaled, and mirrored for a negative scale.
          const double kx = f.width / item.w, ky = f.height / item.h;
          const double ax = item.flip_x ? -kx : kx, ay = item.flip_y ? -ky : ky;
          const double cx = item.flip_x ? (item.x + item.w) * kx : -item.x * kx;
          const double cy = item.flip_y ? (item.y + item.h) * ky : -item.y * ky;
          pixman_transform_t m = {{{fixed(ax), 0, fixed(cx)}, {0, fixed(ay), fixed(cy)}, {0, 0, pixman_fixed_1}}};
          pixman_image_set_transform(src, &m);
          pixman_image_set_filter(src, item.own_size ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
          pixman_image_composite32(PIXMAN_OP_OVER, src, mask, target_image_, area.x, area.y, 0, 0, area.x, area.y,
                                   area.w, area.h);
          pixman_image_set_transform(src, nullptr);
        }
      }
      if (mask) pixman_image_unref(mask);
    }
    pixman_image_set_clip_region32(target_image_, nullptr);
  }
  pixman_region32_fini(&region);
}

}  // namespace media::sdl
