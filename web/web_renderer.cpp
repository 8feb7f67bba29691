/*
 * Draws the stage on the page's canvas and repaints only where something changed. draw() has the
 * display list work out the damage; during that update, find() answers from the raster cache and
 * make_pending() makes what is still wanted. redraw() then sends the damaged boxes and the items
 * that touch them to the page, in list order. The rasters themselves stay in the page as canvases,
 * named by id.
 */
#include "web/web_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "media/clip.hpp"
#include "media/compose/premultiplied.hpp"
#include "media/compose/raster_box.hpp"
#include "media/stage.hpp"
#include "web/canvas_calls.hpp"
#include "web/web_raster.hpp"

namespace media::web {

namespace {

// Packs as 0xAARRGGBB without multiplying by alpha: a 255, r 255, g 128, b 0 gives 0xffff8000.
std::uint32_t argb(const Color& c) {
  return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
         static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// A colour through a tint; none (alpha 0) when there is no colour. One colour tinted is the
// same as its pixels tinted, so shapes, lines and text take the tint in their colours.
std::uint32_t tinted(const std::optional<Color>& c, const Tint& tint) {
  if (!c) return 0;
  return tint.identity() ? argb(*c) : tint.apply(argb(*c));
}

}  // namespace

WebRenderer::WebRenderer(const ContentPackage&, Log&) {}

WebRenderer::~WebRenderer() = default;

// Only looks up; making is left to make_pending(), where equal requests can share one raster.
std::shared_ptr<const DrawnRaster> WebRenderer::find(const RasterCache::Request& request, const RasterJob&) {
  return rasters_.find(request);
}

bool WebRenderer::draw(const Stage& stage, const Viewport& viewport) {
  const Color bg = stage.settings().background;
  // A new viewport or background changes pixels that no clip's own change accounts for, so
  // everything is damaged. The background's alpha is not compared, because redraw() forces it
  // opaque.
  if (viewport != viewport_ || bg.r != background_.r || bg.g != background_.g || bg.b != background_.b)
    list_.damage_all();
  viewport_ = viewport;
  background_ = bg;

  const DamageRegion& damage =
      list_.update(stage, viewport, *this, rasters_, true, PixelRect{0, 0, viewport.output_width, viewport.output_height},
                   [this](DisplayWalk& walk) { make_pending(walk); });
  // No canvas call is made for this frame, so the last picture stays.
  if (damage.empty()) return false;
  redraw(list_.stage_pixels());
  return true;
}

void WebRenderer::make_pending(DisplayWalk& walk) {
  // Clips showing the same graphic at the same scale share one raster.
  std::unordered_map<std::string, std::shared_ptr<const DrawnRaster>> made;
  for (const auto& p : walk.pending()) {
    const RasterCache::Plan plan = RasterCache::plan(p.request);
    // The steps belong to the name because the raster is built with them: one variant at steps 4,4
    // and 4,8 needs two rasters.
    std::string name = plan.variant + "|" + std::to_string(plan.step_x) + "," + std::to_string(plan.step_y);
    auto it = made.find(name);
    // `made` shares ownership of the raster until the walk is placed, whatever the cache does
    // meanwhile.
    if (it == made.end()) it = made.emplace(std::move(name), rasters_.keep(plan, make(plan, p.job))).first;
    walk.place_pending(p, it->second);
  }
}

// Works out the frame first, then has the page draw under the raster's id. A raster returned
// before set_drawn() stays blank, but it is still a raster, so an empty graphic is kept and placed
// like the others.
std::shared_ptr<const DrawnRaster> WebRenderer::make(const RasterCache::Plan& plan, const RasterJob& job) {
  const Tint& tint = plan.tint;
  switch (job.kind) {
    case RasterJob::Kind::Shape:
    case RasterJob::Kind::SlicedShape: {
      const bool sliced = job.kind == RasterJob::Kind::SlicedShape;
      // A sliced shape is drawn in its slice's small form and takes its frame from the slice too,
      // not from the plan's scale.
      const ShapeGraphic shape = sliced ? job.slice->small_shape(*job.shape) : *job.shape;
      const RasterFrame frame =
          sliced ? job.slice->small_frame(*job.shape) : RasterFrame::of(shape_raster_box(shape), plan.sx, plan.sy);
      auto raster = std::make_shared<WebRaster>(frame, plan.step_x, plan.step_y);
      if (frame.empty()) return raster;
      std::vector<double> points;
      // Flattened to x, y pairs, while the count passed on is of points: 3 points make 6 numbers
      // and a count of 3.
      points.reserve(shape.points.size() * 2);
      for (const auto& pt : shape.points) {
        points.push_back(pt.x);
        points.push_back(pt.y);
      }
      // Without a stroke colour the width is 0, whatever the shape's own stroke_width says.
      const double stroke_width = shape.stroke ? std::max(0.0, shape.stroke_width) : 0.0;
      // The radius is held to half the shorter side: in a 100 by 40 shape, 30 becomes 20.
      canvas_shape_raster(raster->js_id(), frame.width, frame.height, frame.box.x, frame.box.y, frame.sx, frame.sy,
                          static_cast<int>(shape.kind), shape.width, shape.height,
                          std::clamp(shape.radius, 0.0, std::min(shape.width, shape.height) / 2), points.data(),
                          static_cast<int>(shape.points.size()), tinted(shape.fill, tint), tinted(shape.stroke, tint),
                          stroke_width, shape.even_odd ? 1 : 0);
      raster->set_drawn(true);
      return raster;
    }
    case RasterJob::Kind::Lines: {
      const RasterFrame frame = RasterFrame::of(lines_raster_box(*job.segments), plan.sx, plan.sy);
      auto raster = std::make_shared<WebRaster>(frame, plan.step_x, plan.step_y);
      if (frame.empty()) return raster;
      std::vector<double> numbers;
      // Six numbers a segment: two ends, thickness and colour. A double holds a 32-bit colour
      // exactly.
      numbers.reserve(job.segments->size() * 6);
      for (const auto& s : *job.segments) {
        numbers.insert(numbers.end(), {s.from.x, s.from.y, s.to.x, s.to.y, s.thickness,
                                       static_cast<double>(tinted(std::optional<Color>(s.color), tint))});
      }
      canvas_lines_raster(raster->js_id(), frame.width, frame.height, frame.box.x, frame.box.y, frame.sx, frame.sy,
                          numbers.data(), static_cast<int>(job.segments->size()));
      raster->set_drawn(true);
      return raster;
    }
    case RasterJob::Kind::Text: {
      // The desktop's layout: the font at the field's size on screen, lines broken at the box's
      // width, the text centred vertically in the box and aligned across it; the raster covers
      // the box, grown where the text overflows it.
      const TextGraphic& field = *job.text_field;
      const double sx = plan.sx, sy = plan.sy;
      Rect box{0, 0, std::max(0.0, field.width), std::max(0.0, field.height)};
      // Size 12 at sy 1.5 gives 18 pixels; size 0.4 at sy 1 rounds to 0 and shows nothing.
      const int pixels = std::min(1000, static_cast<int>(std::lround(field.size * sy)));
      // In whole output pixels: width 100.5 at sx 1.5 is 150.75, so lines break at 150.
      const double wrap = std::clamp(std::floor(field.width * sx), 1.0, 16384.0);
      double size[2] = {0, 0};
      // Text that can't show is not measured: its size stays 0 by 0 and the raster comes back
      // blank.
      const bool shows = pixels >= 1 && sx > 0 && sy > 0 && !job.text->empty();
      if (shows) canvas_measure_text(job.text->c_str(), pixels, field.bold ? 1 : 0, wrap, size);
      const double tw = std::ceil(size[0]), th = std::ceil(size[1]);
      double tx = 0, ty = 0;
      if (shows && tw > 0 && th > 0) {
        // Offsets are in output pixels and may be negative: centred text 140 wide in a box 100
        // wide gets tx -20, and the box then grows by 20 / sx on the left.
        const double bw = field.width * sx, bh = field.height * sy;
        if (field.align == TextGraphic::Align::Center) tx = std::round((bw - tw) / 2);
        if (field.align == TextGraphic::Align::Right) tx = std::round(bw - tw);
        ty = std::round((bh - th) / 2);
        box = box.united(Rect{tx / sx, ty / sy, tw / sx, th / sy});
      }
      const RasterFrame frame = RasterFrame::of(box, sx, sy);
      auto raster = std::make_shared<WebRaster>(frame, plan.step_x, plan.step_y);
      if (frame.empty() || !shows || tw <= 0) return raster;
      // A capped frame draws at a lower scale than asked: place the text by the frame's own scale.
      const double left = std::lround((tx / sx - frame.box.x) * frame.sx);
      const double top = std::lround((ty / sy - frame.box.y) * frame.sy);
      // Font size, weight and wrap are those measured with, so the drawn text matches the size its
      // frame was made for.
      canvas_text_raster(raster->js_id(), frame.width, frame.height, job.text->c_str(), pixels, field.bold ? 1 : 0,
                         wrap, static_cast<int>(field.align), left, top, tw, tinted(field.color, tint));
      raster->set_drawn(true);
      return raster;
    }
    case RasterJob::Kind::Picture: {
      // A picture has no single colour to tint here, so the tint's two parts go to the page with
      // it.
      const ImageGraphic& image = *job.image;
      const RasterFrame frame = RasterFrame::of(Rect{0, 0, image.width, image.height}, plan.sx, plan.sy);
      auto raster = std::make_shared<WebRaster>(frame, plan.step_x, plan.step_y);
      if (frame.empty() || image.width <= 0 || image.height <= 0) return raster;
      // The page decoded the movie's pictures before the movie came; one it could not has
      // been logged by the loader and draws nothing.
      raster->set_drawn(canvas_picture_raster(raster->js_id(), frame.width, frame.height, image.path.c_str(),
                                              image.width, image.height, frame.sx, frame.sy, tint.mul, tint.add) != 0);
      return raster;
    }
  }
  return nullptr;
}

void WebRenderer::redraw(const PixelRect& stage) {
  const auto& rects = list_.damage().rects();
  const auto& items = list_.items();
  std::vector<int> boxes;
  boxes.reserve(rects.size() * 4);
  for (const auto& r : rects) boxes.insert(boxes.end(), {r.x, r.y, r.w, r.h});
  // The alpha bits are forced to ff, so the background is opaque whatever alpha the stage's
  // settings hold.
  canvas_begin_frame(boxes.data(), static_cast<int>(rects.size()), 0xff000000u | argb(background_), stage.x, stage.y,
                     stage.w, stage.h);
  // One box round all the damage, cut to the stage, is a quick first test. It can be looser than
  // the damage: boxes at x 0 to 10 and 90 to 100 give 0 to 100, so damaged() is asked again for
  // each item.
  PixelRect extents;
  for (const auto& r : rects) extents = extents.united(r);
  extents = extents.intersected(stage);
  if (!extents.empty()) {
    for (std::size_t i = list_.first_shown(extents); i < items.size(); ++i) {
      const CompositeItem& item = items[i];
      const PixelRect area = item.footprint.intersected(extents);
      if (area.empty() || !list_.damaged(area)) continue;
      // An item without a raster is a plain fill, and its premultiplied colour is turned back
      // before the page gets it.
      if (!item.raster) {
        canvas_fill_rect(item.x, item.y, item.w, item.h, unpremultiply(item.fill));
        continue;
      }
      // Every raster on this list was made here.
      const auto& raster = static_cast<const WebRaster&>(*item.raster);
      // An empty source goes out as size 0 by 0, whatever its w and h hold.
      const PixelRect& s = item.source;
      canvas_draw_raster(raster.js_id(), item.x, item.y, item.w, item.h, item.alpha, item.flip_x ? 1 : 0,
                         item.flip_y ? 1 : 0, item.own_size ? 1 : 0, s.x, s.y, s.empty() ? 0 : s.w, s.empty() ? 0 : s.h);
    }
  }
  // Closes the frame begun above even when no item was drawn.
  canvas_end_frame();
}

}  // namespace media::web
