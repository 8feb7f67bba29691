/*
 * Flattens the clip tree into a list of items in painting order, bottom first, passing transform,
 * alpha and tint down from parent to child. A raster the source already has is placed at once; a
 * missing one leaves empty slots in the list and a pending entry that remembers their index, so
 * the stacking order holds. The caller then makes the missing rasters, hands them to
 * place_pending, and finally calls take_items, which drops the slots still empty. An item without
 * an owner is the sign for "nothing to draw" throughout. Jobs and items point into the clips, so
 * the tree must stay unchanged meanwhile.
 */
#include "media/compose/display_walk.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "media/clip.hpp"
#include "media/compose/graphic_key.hpp"
#include "media/compose/premultiplied.hpp"
#include "media/stage.hpp"

namespace media {

namespace {
// Clamps before rounding so the cast can't wrap. An alpha below about 0.002 comes out as 0, which
// the placing methods treat as nothing to draw.
std::uint8_t byte_of(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
}  // namespace

RasterJob RasterJob::of_shape(const Clip& clip, const ShapeGraphic& shape) {
  RasterJob job;
  job.kind = Kind::Shape;
  job.clip = &clip;
  job.shape = &shape;
  return job;
}

// Setting the slice is what later makes place_pending fill nine slots instead of one.
RasterJob RasterJob::of_slices(const Clip& clip, const ShapeGraphic& shape, const NineSlice& slice) {
  RasterJob job = of_shape(clip, shape);
  job.kind = Kind::SlicedShape;
  job.slice = slice;
  return job;
}

// Keeps the address of the string, not a copy, so the text must outlive the job.
RasterJob RasterJob::of_text(const Clip& clip, const TextGraphic& field, const std::string& text) {
  RasterJob job;
  job.kind = Kind::Text;
  job.clip = &clip;
  job.text_field = &field;
  job.text = &text;
  return job;
}

RasterJob RasterJob::of_picture(const Clip& clip, const ImageGraphic& image) {
  RasterJob job;
  job.kind = Kind::Picture;
  job.clip = &clip;
  job.image = &image;
  return job;
}

RasterJob RasterJob::of_lines(const Clip& clip, const std::vector<Drawing::Segment>& segments) {
  RasterJob job;
  job.kind = Kind::Lines;
  job.clip = &clip;
  job.segments = &segments;
  return job;
}

PixelRect DisplayWalk::stage_pixels_of(const Viewport& v) {
  const Rect r = v.stage_rect();
  return PixelRect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                   static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height))}
      .intersected({0, 0, v.output_width, v.output_height});
}

// The whole walk happens here. The end scales start at the viewport's scale, like the transform,
// so the two agree for clips that no tween is scaling.
DisplayWalk::DisplayWalk(const Stage& stage, const Viewport& viewport, RasterSource& rasters, bool slice_big_shapes)
    : rasters_(rasters),
      slicing_(slice_big_shapes),
      stage_(stage_pixels_of(viewport)),
      tweening_(stage.tweens().active()),
      tweens_(&stage.tweens()) {
  collect(stage.root(), viewport.stage_to_output(), viewport.scale, viewport.scale, 1.0, Tint{});
}

// Pending entries hold positions in the list, so erasing would make them point at the wrong slots;
// they are cleared with it. The list is moved out, so this is called once, after the last
// place_pending.
std::vector<CompositeItem> DisplayWalk::take_items() {
  std::erase_if(items_, [](const CompositeItem& item) { return !item.owner; });
  pending_.clear();
  return std::move(items_);
}

// Writes into the slots reserved during the walk. A null or blank raster leaves them without an
// owner, and take_items removes them.
void DisplayWalk::place_pending(const Pending& p, const std::shared_ptr<const DrawnRaster>& raster) {
  if (p.job.slice)
    place_slices(*p.job.clip, *p.job.slice, raster, p.t, p.alpha, stage_, &items_[p.index]);
  else
    items_[p.index] = place(*p.job.clip, p.part, raster, p.t, p.alpha, stage_);
}

void DisplayWalk::collect(const Clip& clip, const Transform& outer, double end_sx, double end_sy, double alpha,
                          const Tint& outer_tint) {
  // Returning here skips the children too: a hidden clip hides its whole branch.
  if (!clip.visible()) return;
  // Alpha multiplies down the tree: a clip at 0.5 inside a parent at 0.5 draws at 0.25.
  alpha *= std::clamp(clip.alpha(), 0.0, 1.0);
  if (alpha <= 0) return;
  const Transform t = outer.then_inner(clip.local_transform());
  if (t.sx == 0 || t.sy == 0 || !std::isfinite(t.sx) || !std::isfinite(t.sy)) return;
  // The scale a running tween takes this clip to, so its pictures keep one raster through it.
  const auto [scale_x, scale_y] = tweening_ ? tweens_->end_scale(clip) : std::pair{clip.scale_x(), clip.scale_y()};
  // These follow the tweens' targets while t holds the present scale. With a viewport scale of 2
  // and a top clip on its way from 1 to 1.5, ex is 3 throughout while t.sx moves from 2 to 3.
  const double ex = end_sx * scale_x, ey = end_sy * scale_y;
  const Tint tint = clip.brightness() != 0 ? Tint::of_brightness(clip.brightness()).inside(outer_tint) : outer_tint;
  // Graphic, then lines, then children: later items lie on top, so a clip's lines cover its
  // graphic and its children cover both.
  if (clip.graphic()) add_graphic(clip, t, ex, ey, alpha, tint);
  if (const Drawing* d = clip.drawing_if_any(); d && !d->segments().empty()) {
    add_raster(clip, CompositeItem::kLines,
               {lines_key(d->segments()), std::abs(t.sx), std::abs(t.sy), std::abs(t.sx), std::abs(t.sy), tint},
               RasterJob::of_lines(clip, d->segments()), t, alpha);
  }
  for (const auto& child : clip.children()) collect(*child, t, ex, ey, alpha, tint);
}

void DisplayWalk::add_graphic(const Clip& clip, const Transform& t, double end_sx, double end_sy, double alpha,
                              const Tint& tint) {
  const Graphic& g = *clip.graphic();
  // Rasters are requested for the unsigned scale, so a mirrored clip can use the same one; place
  // sets the flips.
  const double sx = std::abs(t.sx), sy = std::abs(t.sy);
  const double ex = std::abs(end_sx), ey = std::abs(end_sy);
  if (const auto* text = std::get_if<TextGraphic>(&g)) {
    const std::string* shown = &clip.text();
    if (shown->empty()) return;
    add_raster(clip, CompositeItem::kGraphic, {content_key(g, *shown), sx, sy, ex, ey, tint},
               RasterJob::of_text(clip, *text, *shown), t, alpha);
  } else if (const auto* shape = std::get_if<ShapeGraphic>(&g)) {
    const Rect out = t.apply(Rect{0, 0, shape->width, shape->height});
    // The tolerance absorbs rounding errors from the chained transforms: 99.9995 counts as 100.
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
      // The tint is applied to the opaque colour; the real alpha goes in afterwards, and
      // premultiplying comes last because it needs that alpha.
      const std::uint32_t c = tint.apply(0xff000000u | static_cast<std::uint32_t>(shape->fill->r) << 16 |
                                         static_cast<std::uint32_t>(shape->fill->g) << 8 | shape->fill->b);
      // Clip alpha and fill alpha combine: 0.5 with a fill alpha of 128 gives 64.
      const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * shape->fill->a));
      if (a == 0) return;
      item.fill = premultiply((c & 0xffffffu) | static_cast<std::uint32_t>(a) << 24);
      item.footprint = PixelRect::around(Rect{item.x, item.y, item.w, item.h}).intersected(stage_);
      if (item.footprint.empty()) return;
      // Only an opaque fill may be solid, since first_shown skips whatever lies below a solid
      // area.
      if (a == 255) item.solid = item.footprint;
      items_.push_back(std::move(item));
      return;
    }
    // Not while a tween scales it: one raster then serves many scales, and slices fit only one.
    if (slicing_ && t.sx > 0 && t.sy > 0 && scale_step(sx) == scale_step(ex) && scale_step(sy) == scale_step(ey))
      if (auto slice = NineSlice::of(*shape, sx, sy)) {
        // Mirrored clips never get here, as the pieces are placed without flips. A shape that
        // yields no slices falls through to a single raster.
        add_slices(clip, *shape, *slice, tint, t, alpha);
        return;
      }
    add_raster(clip, CompositeItem::kGraphic, {content_key(g, {}), sx, sy, ex, ey, tint},
               RasterJob::of_shape(clip, *shape), t, alpha);
  } else if (const auto* image = std::get_if<ImageGraphic>(&g)) {
    add_raster(clip, CompositeItem::kGraphic, {content_key(g, {}), sx, sy, ex, ey, tint},
               RasterJob::of_picture(clip, *image), t, alpha);
  }
}

void DisplayWalk::add_raster(const Clip& clip, int part, RasterCache::Request request, RasterJob job,
                             const Transform& t, double alpha) {
  if (auto kept = rasters_.find(request, job)) {
    CompositeItem item = place(clip, part, std::move(kept), t, alpha, stage_);
    if (item.owner) items_.push_back(std::move(item));
    return;
  }
  // The index is read before the empty slot is appended, so it names that slot.
  pending_.push_back({items_.size(), std::move(request), std::move(job), part, t, alpha});
  items_.emplace_back();
}

void DisplayWalk::add_slices(const Clip& clip, const ShapeGraphic& shape, const NineSlice& slice, const Tint& tint,
                             const Transform& t, double alpha) {
  const double sx = slice.whole.sx, sy = slice.whole.sy;
  // The slice key is added to the content key to tell this raster from the same shape's unsliced
  // one. Present and end scale are equal, as add_graphic slices only when both fall on the same
  // step.
  RasterCache::Request request{content_key(*clip.graphic(), {}) + slice.key(), sx, sy, sx, sy, tint};
  RasterJob job = RasterJob::of_slices(clip, shape, slice);
  const std::size_t at = items_.size();
  // Nine slots are reserved whether or not the raster exists. The address of the first is taken
  // only after this, because resizing may move the list.
  items_.resize(at + 9);
  if (auto kept = rasters_.find(request, job)) {
    place_slices(clip, slice, kept, t, alpha, stage_, &items_[at]);
    return;
  }
  pending_.push_back({at, std::move(request), std::move(job), CompositeItem::kSlices, t, alpha});
}

// Expects room for all pieces from `at` on. A piece that is skipped leaves its slot without an
// owner.
void DisplayWalk::place_slices(const Clip& clip, const NineSlice& slice, const std::shared_ptr<const DrawnRaster>& raster,
                               const Transform& t, double alpha, const PixelRect& stage, CompositeItem* at) {
  if (!raster || raster->blank()) return;
  const std::uint8_t a = byte_of(alpha);
  if (a == 0) return;
  // Where the whole raster's top left pixel would go.
  const int ox = static_cast<int>(std::lround(t.tx + t.sx * slice.whole.box.x));
  // The origin is rounded once and the pieces add whole offsets to it, so they meet exactly;
  // rounding each piece by itself could open gaps or overlaps.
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
      // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255, so 100. Alpha is faded
      // along with the colours, which keeps the pixel premultiplied.
      auto faded = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      item.fill = faded(p >> 24) << 24 | faded((p >> 16) & 0xff) << 16 | faded((p >> 8) & 0xff) << 8 | faded(p & 0xff);
      if ((item.fill >> 24) == 0) continue;
      if ((item.fill >> 24) == 255) item.solid = item.footprint;
    } else {
      // Border pieces share the one raster and differ in their source part. They claim no solid
      // area, so what lies below them is still drawn.
      item.alpha = a;
      item.own_size = true;
      item.source = piece.source;
      item.raster_id = raster->id();
      item.raster = raster;
    }
    at[i] = std::move(item);
  }
}

CompositeItem DisplayWalk::place(const Clip& clip, int part, std::shared_ptr<const DrawnRaster> raster,
                                 const Transform& t, double alpha, const PixelRect& stage) {
  CompositeItem item;
  if (!raster || raster->blank()) return item;
  // Dividing the pixel size by the frame's scale gives the clip's own units: 200 pixels made at
  // scale 2 span 100 units, and drawn at scale 3 they cover 300 output pixels.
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
    // Taking the raster's exact size drops the fraction: 199.7 across for a 200-pixel raster
    // becomes 200, so it can be copied unscaled.
    item.own_size = true;
    item.x = std::round(out.x);
    item.y = std::round(out.y);
    item.w = f.width;
    item.h = f.height;
  }
  item.footprint = PixelRect::around(Rect{item.x, item.y, item.w, item.h}).intersected(stage);
  if (item.footprint.empty()) return item;
  // Either a see-through raster or a faded clip lets lower items show, so neither may mark a solid
  // area.
  if (raster->opaque() && item.alpha == 255) {
    if (item.own_size) {
      item.solid = item.footprint;
    } else {
      // Scaled, the edge pixels blend with what lies outside the raster.
      const int m = 1 + static_cast<int>(std::ceil(std::max(item.w / f.width, item.h / f.height)));
      // A 100-pixel raster drawn 250 wide has a ratio of 2.5, rounded up to 3, so m is 4 and the
      // solid part starts 4 pixels inside each edge.
      const PixelRect a = PixelRect::around(Rect{item.x, item.y, item.w, item.h});
      item.solid = PixelRect{a.x + m, a.y + m, a.w - 2 * m, a.h - 2 * m}.intersected(stage);
    }
  }
  // The owner is set last, so every early return above hands back an item that counts as empty.
  item.owner = &clip;
  item.part = part;
  item.raster_id = raster->id();
  item.raster = std::move(raster);
  return item;
}

}  // namespace media
