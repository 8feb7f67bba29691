#include "media/sdl/compositor.hpp"

#include <pixman.h>

#include <algorithm>
#include <chrono>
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
#include "media/compose/graphic_key.hpp"
#include "media/sdl/cairo_canvas.hpp"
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

// The background over the damaged boxes but for `covered`, which an opaque item fills whole: a
// screen's own full-size background would otherwise be drawn over a filled window every time.
void fill_background(pixman_image_t* target, const Color& background, std::vector<pixman_box32_t>& boxes,
                     const PixelRect& covered) {
  pixman_color_t bg = colour_of(0xff000000u | static_cast<std::uint32_t>(background.r) << 16 |
                                static_cast<std::uint32_t>(background.g) << 8 | background.b);
  pixman_image_set_clip_region32(target, nullptr);
  if (covered.empty()) {
    pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &bg, static_cast<int>(boxes.size()), boxes.data());
    return;
  }
  pixman_region32_t bare, cover;
  pixman_region32_init_rects(&bare, boxes.data(), static_cast<int>(boxes.size()));
  pixman_region32_init_rect(&cover, covered.x, covered.y, static_cast<unsigned>(covered.w),
                            static_cast<unsigned>(covered.h));
  pixman_region32_subtract(&bare, &bare, &cover);
  int count = 0;
  const pixman_box32_t* left = pixman_region32_rectangles(&bare, &count);
  if (count > 0) pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &bg, count, left);
  pixman_region32_fini(&cover);
  pixman_region32_fini(&bare);
}

// The damaged boxes within the stage's pixels: where the items are drawn again.
pixman_region32_t damaged_stage(std::vector<pixman_box32_t>& boxes, const PixelRect& stage) {
  pixman_region32_t region, stage_region;
  pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
  pixman_region32_init_rect(&stage_region, stage.x, stage.y, static_cast<unsigned>(std::max(0, stage.w)),
                            static_cast<unsigned>(std::max(0, stage.h)));
  pixman_region32_intersect(&region, &region, &stage_region);
  pixman_region32_fini(&stage_region);
  return region;
}

// A piece of a sliced shape: its part of the raster, repeated from the item's corner on.
void composite_slice(pixman_image_t* target, const CompositeRaster& raster, const CompositeItem& item,
                     pixman_image_t* mask, const PixelRect& area) {
  pixman_image_t* piece = raster.view(item.source);
  if (!piece) return;
  pixman_image_set_repeat(piece, PIXMAN_REPEAT_NORMAL);
  const int ix = static_cast<int>(item.x), iy = static_cast<int>(item.y);
  pixman_image_composite32(PIXMAN_OP_OVER, piece, mask, target, area.x - ix, area.y - iy, 0, 0, area.x, area.y,
                           area.w, area.h);
  pixman_image_unref(piece);
}

void fill_solid(pixman_image_t* target, const CompositeItem& item, const PixelRect& area) {
  pixman_color_t c = colour_of(item.fill);
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  pixman_image_composite32((item.fill >> 24) == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, solid, nullptr, target, 0, 0,
                           0, 0, area.x, area.y, area.w, area.h);
  pixman_image_unref(solid);
}

// A raster at its own size is copied pixel for pixel; any other is scaled, and mirrored for a
// negative scale, from output pixels to the raster's.
void composite_raster(pixman_image_t* target, const CompositeRaster& raster, const CompositeItem& item,
                      pixman_image_t* mask, const PixelRect& area) {
  pixman_image_t* src = raster.image();
  if (item.own_size && !item.flip_x && !item.flip_y) {
    pixman_image_set_transform(src, nullptr);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    const int ix = static_cast<int>(item.x), iy = static_cast<int>(item.y);
    const bool copy = raster.opaque() && !mask;
    pixman_image_composite32(copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, src, mask, target, area.x - ix, area.y - iy, 0,
                             0, area.x, area.y, area.w, area.h);
    return;
  }
  const RasterFrame& f = raster.frame();
  const double kx = f.width / item.w, ky = f.height / item.h;
  const double ax = item.flip_x ? -kx : kx, ay = item.flip_y ? -ky : ky;
  const double cx = item.flip_x ? (item.x + item.w) * kx : -item.x * kx;
  const double cy = item.flip_y ? (item.y + item.h) * ky : -item.y * ky;
  pixman_transform_t m = {{{fixed(ax), 0, fixed(cx)}, {0, fixed(ay), fixed(cy)}, {0, 0, pixman_fixed_1}}};
  pixman_image_set_transform(src, &m);
  pixman_image_set_filter(src, item.own_size ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_composite32(PIXMAN_OP_OVER, src, mask, target, area.x, area.y, 0, 0, area.x, area.y, area.w, area.h);
  pixman_image_set_transform(src, nullptr);
}

// One item of the display list over `area` of the target, at the item's alpha.
void composite(pixman_image_t* target, const CompositeItem& item, const PixelRect& area) {
  pixman_image_t* mask = nullptr;
  if (item.alpha < 255) {
    pixman_color_t a{0, 0, 0, wide(item.alpha)};
    mask = pixman_image_create_solid_fill(&a);
  }
  // Every raster on this list was made here.
  const auto* raster = static_cast<const CompositeRaster*>(item.raster.get());
  if (!raster)
    fill_solid(target, item, area);
  else if (!item.source.empty())
    composite_slice(target, *raster, item, mask, area);
  else
    composite_raster(target, *raster, item, mask, area);
  if (mask) pixman_image_unref(mask);
}

}  // namespace

Compositor::Compositor(const ContentPackage& package, Log& log)
    : pictures_(package, log), text_(package.root(), log), log_(log) {}

Compositor::~Compositor() {
  if (target_image_) pixman_image_unref(target_image_);
}

std::shared_ptr<MoviePreparer> Compositor::movie_preparer() const { return std::make_shared<PicturePreparer>(prepared_); }

void Compositor::warm_up(const Movie& movie) {
  const double scale = prepared_->scale();
  if (scale <= 0) return;
  PicturePreparer(prepared_).prepare(movie, [] { return false; });
  // The first texts are kept as the first frame will ask for them (the field's own text, no
  // tint), so that frame only composites; a text the launcher's code changes first is drawn
  // again then, its fonts open.
  const auto texts = PicturePreparer::texts_shown(movie);
  for (std::size_t i = 0; i < texts.size() && i < kWarmTexts; ++i) {
    const TextGraphic& field = *texts[i].text;
    if (field.text.empty()) continue;
    const double sx = std::abs(texts[i].sx) * scale, sy = std::abs(texts[i].sy) * scale;
    const RasterCache::Plan plan = RasterCache::plan({content_key(Graphic{field}, field.text), sx, sy, sx, sy, Tint{}});
    if (rasters_.holds(plan)) continue;
    const auto start = std::chrono::steady_clock::now();
    auto made = build_composite_raster(
        plan, [this, &field](double rx, double ry) { return text_.rasterise(field, field.text, rx, ry); });
    rasters_.keep(plan, std::move(made),
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
}

void Compositor::take_prepared(const RasterCache::Request& request, const std::string& path) {
  if (prepared_->empty()) return;
  const RasterCache::Plan plan = RasterCache::plan(request);
  auto ready = prepared_->take(plan.variant, plan.step_x, plan.step_y);
  // What drawing the picture took on the loader's thread tells whether it is costly.
  if (ready && !rasters_.holds(plan)) rasters_.adopt(plan, std::move(ready), PictureLibrary::drawing_ms(path));
}

void Compositor::bind(const PixelTarget& t) {
  if (target_image_ && t.pixels == target_.pixels && t.width == target_.width && t.height == target_.height &&
      t.pitch == target_.pitch)
    return;
  if (target_image_) pixman_image_unref(target_image_);
  target_image_ = nullptr;
  target_ = t;
  list_.damage_all();
  if (t.pixels && t.width > 0 && t.height > 0 && t.pitch >= t.width * 4 && t.pitch % 4 == 0)
    target_image_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, t.width, t.height, static_cast<std::uint32_t*>(t.pixels),
                                             t.pitch);
  if (!target_image_ && t.pixels) log_.once("the window's pixels can't be drawn on: nothing is shown");
}

const DamageRegion& Compositor::draw(const Stage& stage, const Viewport& viewport, const PixelTarget& target) {
  bind(target);
  const Color bg = stage.settings().background;
  if (viewport != viewport_ || bg.r != background_.r || bg.g != background_.g || bg.b != background_.b)
    list_.damage_all();
  viewport_ = viewport;
  background_ = bg;
  prepared_->set_scale(viewport.scale);

  const DamageRegion& damage = list_.update(stage, viewport, *this, rasters_, slicing_,
                                            PixelRect{0, 0, target_.width, target_.height},
                                            [this](DisplayWalk& walk) { make_pending(walk); });
  if (!damage.empty() && target_image_) redraw(list_.stage_pixels());
  return damage;
}

std::shared_ptr<const DrawnRaster> Compositor::find(const RasterCache::Request& request, const RasterJob& job) {
  if (job.kind == RasterJob::Kind::Picture && job.image) take_prepared(request, job.image->path);
  return rasters_.find(request);
}

Rasterise Compositor::rasteriser_for(const RasterJob& job) {
  switch (job.kind) {
    case RasterJob::Kind::Text:
      return [this, field = job.text_field, shown = job.text](double rx, double ry) {
        return text_.rasterise(*field, *shown, rx, ry);
      };
    case RasterJob::Kind::Shape:
      return [shape = job.shape](double rx, double ry) {
        Raster r;
        r.frame = RasterFrame::of(shape_raster_box(*shape), rx, ry);
        r.bitmap = rasterise_shape(*shape, r.frame);
        return r;
      };
    case RasterJob::Kind::SlicedShape:
      return [shape = job.shape, slice = *job.slice](double, double) {
        Raster r;
        r.frame = slice.small_frame(*shape);
        r.bitmap = rasterise_shape(slice.small_shape(*shape), r.frame);
        return r;
      };
    case RasterJob::Kind::Picture:
      return [this, image = job.image, movie = job.clip->movie()](double rx, double ry) {
        Raster r;
        r.frame = RasterFrame::of(Rect{0, 0, image->width, image->height}, rx, ry);
        r.bitmap = pictures_.rasterise(*image, movie.get(), r.frame);
        return r;
      };
    case RasterJob::Kind::Lines:
      return [segments = job.segments](double rx, double ry) {
        Raster r;
        r.frame = RasterFrame::of(lines_raster_box(*segments), rx, ry);
        r.bitmap = rasterise_lines(*segments, r.frame);
        return r;
      };
  }
  return {};
}

void Compositor::make_pending(DisplayWalk& walk) {
  // One job per raster to make: clips showing the same graphic share one.
  struct Job {
    RasterCache::Plan plan;
    Rasterise rasterise;
    bool any_thread;
    std::shared_ptr<const CompositeRaster> made;
    double cost_ms = 0;   // what making it took: the cache keeps costly rasters longer
    const ImageGraphic* image = nullptr;   // of a picture's raster
  };
  const auto& pending = walk.pending();
  std::vector<Job> jobs;
  std::vector<std::size_t> job_of(pending.size());
  std::unordered_map<std::string, std::size_t> by_name;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const auto& p = pending[i];
    RasterCache::Plan plan = rasters_.plan(p.request);
    std::string name = plan.variant + "|" + std::to_string(plan.step_x) + "," + std::to_string(plan.step_y);
    auto [it, fresh] = by_name.emplace(std::move(name), jobs.size());
    if (fresh)
      jobs.push_back({std::move(plan), rasteriser_for(p.job), p.job.any_thread(), nullptr, 0,
                      p.job.kind == RasterJob::Kind::Picture ? p.job.image : nullptr});
    job_of[i] = it->second;
  }
  // A new screen brings many rasters at once; its shapes are drawn on helper threads while this
  // one draws its pictures and text (their libraries are not made for threads).
  std::vector<std::size_t> shared;
  for (std::size_t j = 0; j < jobs.size(); ++j)
    if (jobs[j].any_thread) shared.push_back(j);
  const std::size_t helpers = shared.size() < 2 ? 0 : std::min<std::size_t>(kRasterHelpers, shared.size());
  auto make = [](Job& job) {
    const auto start = std::chrono::steady_clock::now();
    job.made = build_composite_raster(job.plan, job.rasterise);
    job.cost_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  auto share = [&jobs, &shared, &make, helpers](std::size_t h) {
    for (std::size_t k = h; k < shared.size(); k += helpers) make(jobs[shared[k]]);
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
    if (!job.any_thread || helpers == 0) make(job);
  for (auto& r : running) r.get();
  std::vector<std::shared_ptr<const DrawnRaster>> kept;
  kept.reserve(jobs.size());
  for (auto& job : jobs) {
    // A picture the library remembered from an earlier drawing comes at once, yet is as
    // costly as that drawing was.
    if (job.image) job.cost_ms = std::max(job.cost_ms, PictureLibrary::drawing_ms(job.image->path));
    kept.push_back(rasters_.keep(job.plan, std::move(job.made), job.cost_ms));
  }
  for (std::size_t i = 0; i < pending.size(); ++i) walk.place_pending(pending[i], kept[job_of[i]]);
}

void Compositor::redraw(const PixelRect& stage) {
  const auto& rects = list_.damage().rects();
  const auto& items = list_.items();
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const auto& r : rects) boxes.push_back({r.x, r.y, r.right(), r.bottom()});
  pixman_region32_t region = damaged_stage(boxes, stage);
  const bool on_stage = pixman_region32_not_empty(&region);
  const pixman_box32_t* e = pixman_region32_extents(&region);
  const PixelRect extents{e->x1, e->y1, e->x2 - e->x1, e->y2 - e->y1};
  // Drawn from the topmost item that covers every damaged pixel of the stage, if one does.
  const std::size_t first = on_stage ? list_.first_shown(extents) : items.size();
  const bool covered = first < items.size() && items[first].solid.contains(extents);
  // The bars and the stage's background first, where they show.
  fill_background(target_image_, background_, boxes, covered ? items[first].solid : PixelRect{});

  if (on_stage) {
    pixman_image_set_clip_region32(target_image_, &region);
    for (std::size_t i = first; i < items.size(); ++i) {
      const PixelRect area = items[i].footprint.intersected(extents);
      if (!area.empty() && list_.damaged(area)) composite(target_image_, items[i], area);
    }
    pixman_image_set_clip_region32(target_image_, nullptr);
  }
  pixman_region32_fini(&region);
}

}  // namespace media::sdl
