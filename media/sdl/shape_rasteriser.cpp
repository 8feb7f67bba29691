/*
 * Draws vector shapes and line segments with cairo into bitmaps of a given frame. Both public
 * functions hand a drawing callback to draw_in_frame, which owns the pixels, the cairo objects and
 * the mapping from graphic units to pixels. The callbacks therefore work in unscaled graphic
 * units. An empty frame or a cairo error gives an empty bitmap, never a half-drawn one.
 */
#include "media/sdl/shape_rasteriser.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace media::sdl {

namespace {

void set_colour(cairo_t* cr, const Color& c) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

void shape_path(cairo_t* cr, const ShapeGraphic& s) {
  switch (s.kind) {
    case ShapeGraphic::Kind::Rect: {
      // The radius stops at half the shorter side: 30 on a 100 by 40 rectangle becomes 20, so the
      // corner arcs can't overlap.
      double r = std::clamp(s.radius, 0.0, std::min(s.width, s.height) / 2);
      if (r <= 0) {
        cairo_rectangle(cr, 0, 0, s.width, s.height);
      } else {
        // Keeps cairo from joining an earlier current point to the first arc; the straight sides
        // come from cairo_arc linking each arc to the last.
        cairo_new_sub_path(cr);
        cairo_arc(cr, s.width - r, r, r, -M_PI / 2, 0);
        cairo_arc(cr, s.width - r, s.height - r, r, 0, M_PI / 2);
        cairo_arc(cr, r, s.height - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
      }
      break;
    }
    case ShapeGraphic::Kind::Ellipse:
      if (s.width > 0 && s.height > 0) {
        cairo_save(cr);
        cairo_translate(cr, s.width / 2, s.height / 2);
        cairo_scale(cr, s.width / 2, s.height / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Restored before any stroke, so the pen isn't stretched with the unit circle; the path
        // itself keeps its shape.
        cairo_restore(cr);
      }
      break;
    case ShapeGraphic::Kind::Polygon:
      for (std::size_t i = 0; i < s.points.size(); ++i) {
        if (i == 0)
          cairo_move_to(cr, s.points[i].x, s.points[i].y);
        else
          cairo_line_to(cr, s.points[i].x, s.points[i].y);
      }
      if (!s.points.empty()) cairo_close_path(cr);
      break;
  }
}

}  // namespace

namespace {
// A bitmap of the frame's size, drawn by `draw` in graphic units: the frame's box maps onto the
// whole bitmap at the frame's scale.
// cairo draws straight into the bitmap's pixels (premultiplied, as it draws them), so a big
// shape is never held twice.
template <class Draw>
Bitmap draw_in_frame(const RasterFrame& frame, Draw draw) {
  if (frame.empty()) return {};
  Bitmap out;
  out.width = frame.width;
  out.height = frame.height;
  out.premultiplied = true;
  // Must come before the surface is made, which keeps a pointer into this storage. Zero is fully
  // transparent.
  out.pixels.assign(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height), 0);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.pixels.data()), CAIRO_FORMAT_ARGB32,
                                          frame.width, frame.height, frame.width * 4);
  cairo_t* cr = cairo_create(surface);
  if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
    cairo_scale(cr, frame.sx, frame.sy);
    // Applied to points before the scale: with box.x at -2 and sx at 3, x = 0 lands on pixel 6.
    cairo_translate(cr, -frame.box.x, -frame.box.y);
    draw(cr);
  }
  // Cairo errors stick to the context, so one check after drawing catches a failure in any earlier
  // step.
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return ok ? out : Bitmap{};
}
}  // namespace

Bitmap rasterise_shape(const ShapeGraphic& s, const RasterFrame& frame) {
  return draw_in_frame(frame, [&](cairo_t* cr) {
    shape_path(cr, s);
    cairo_set_fill_rule(cr, s.even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (s.fill) {
      set_colour(cr, *s.fill);
      // Keeps the path for the stroke, which then paints over the fill's edge.
      cairo_fill_preserve(cr);
    }
    if (s.stroke && s.stroke_width > 0) {
      set_colour(cr, *s.stroke);
      cairo_set_line_width(cr, s.stroke_width);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
    cairo_new_path(cr);
  });
}

Bitmap rasterise_lines(const std::vector<Drawing::Segment>& segments, const RasterFrame& frame) {
  return draw_in_frame(frame, [&](cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A hairline stays one screen pixel wide whatever the scale.
    const double hairline = 1.0 / std::sqrt(frame.sx * frame.sy);
    for (const auto& s : segments) {
      set_colour(cr, s.color);
      // At a scale of 4 on both axes a hairline is 0.25 units wide.
      cairo_set_line_width(cr, s.thickness > 0 ? s.thickness : hairline);
      cairo_move_to(cr, s.from.x, s.from.y);
      cairo_line_to(cr, s.to.x, s.to.y);
      // Stroked one by one, as colour and width can differ between segments.
      cairo_stroke(cr);
    }
  });
}

}  // namespace media::sdl
