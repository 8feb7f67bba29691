#pragma once

#include <cstdint>

// The page's canvas, as the web renderer draws on it (web/host/canvas.js, through
// library_canvas.js). Colours are straight 0xAARRGGBB; rasters are named by their DrawnRaster
// id, passed as a double since JavaScript numbers hold it exactly. A raster's frame is its
// pixel size and the box it covers in the graphic's coordinates at its scale: graphic point
// (gx, gy) lands on raster pixel ((gx - box_x) * sx, (gy - box_y) * sy).
extern "C" {

// A shape (0 rectangle, 1 ellipse, 2 polygon of `point_count` x, y pairs), filled then stroked
// with round joins; a colour with alpha 0 is not drawn.
void canvas_shape_raster(double id, int width, int height, double box_x, double box_y, double sx, double sy, int kind,
                         double shape_width, double shape_height, double radius, const double* points, int point_count,
                         std::uint32_t fill, std::uint32_t stroke, double stroke_width, int even_odd);
// Line segments with round ends: six numbers each (from x, y, to x, y, thickness, colour);
// a thickness of 0 is one screen pixel.
void canvas_lines_raster(double id, int width, int height, double box_x, double box_y, double sx, double sy,
                         const double* segments, int segment_count);
// The size of a text in the children's font at `pixels`, bold or not, its lines broken at
// spaces to fit `wrap` pixels (a word wider than that stays whole): the widest line and the
// height of all lines. Writes width, height.
void canvas_measure_text(const char* text, int pixels, int bold, double wrap, double* size);
// The text drawn as measured, each line aligned (0 left, 1 centre, 2 right) within `text_width`
// pixels from (left, top), in its colour.
void canvas_text_raster(double id, int width, int height, const char* text, int pixels, int bold, double wrap,
                        int align, double left, double top, double text_width, std::uint32_t colour);
// A decoded picture of the package drawn over (0, 0, picture_width * sx, picture_height * sy),
// then tinted (c * mul + add on straight colours). False when the page has no decoded picture
// of that path.
int canvas_picture_raster(double id, int width, int height, const char* path, double picture_width,
                          double picture_height, double sx, double sy, double tint_mul, double tint_add);
// A premultiplied pixel of a raster, 0 outside it.
std::uint32_t canvas_raster_pixel(double id, int x, int y);
void canvas_raster_free(double id);

// One frame: the damaged rectangles (x, y, w, h each) are filled with the background and
// everything drawn until the end is clipped to them and to the stage's rectangle.
void canvas_begin_frame(const int* rects, int rect_count, std::uint32_t background, int stage_x, int stage_y,
                        int stage_width, int stage_height);
// A raster (or its part sx, sy, sw, sh when sw > 0) over x, y, w, h of the canvas, at alpha
// 0..255, mirrored as asked; `exact` copies pixels without smoothing.
void canvas_draw_raster(double id, double x, double y, double w, double h, int alpha, int flip_x, int flip_y,
                        int exact, int sx, int sy, int sw, int sh);
void canvas_fill_rect(double x, double y, double w, double h, std::uint32_t colour);
void canvas_end_frame();
}
