// The web renderer's imports (web/canvas_calls.hpp): each hands over to the page's canvas host.
// Colours arrive as signed 32-bit integers and are read back as unsigned ones.
mergeInto(LibraryManager.library, {
  canvas_shape_raster: function (id, width, height, boxX, boxY, sx, sy, kind, shapeWidth, shapeHeight, radius,
                                 points, pointCount, fill, stroke, strokeWidth, evenOdd) {
    const at = points >> 3;
    courseHost.canvas.shapeRaster(id, width, height, boxX, boxY, sx, sy, kind, shapeWidth, shapeHeight, radius,
                                  HEAPF64.slice(at, at + pointCount * 2), fill >>> 0, stroke >>> 0, strokeWidth,
                                  evenOdd !== 0);
  },
  canvas_lines_raster: function (id, width, height, boxX, boxY, sx, sy, segments, segmentCount) {
    const at = segments >> 3;
    courseHost.canvas.linesRaster(id, width, height, boxX, boxY, sx, sy, HEAPF64.slice(at, at + segmentCount * 6));
  },
  canvas_measure_text: function (text, pixels, bold, wrap, size) {
    const measured = courseHost.canvas.measureText(UTF8ToString(text), pixels, bold !== 0, wrap);
    HEAPF64[size >> 3] = measured.width;
    HEAPF64[(size >> 3) + 1] = measured.height;
  },
  canvas_text_raster: function (id, width, height, text, pixels, bold, wrap, align, left, top, textWidth, colour) {
    courseHost.canvas.textRaster(id, width, height, UTF8ToString(text), pixels, bold !== 0, wrap, align, left, top,
                                 textWidth, colour >>> 0);
  },
  canvas_picture_raster: function (id, width, height, path, pictureWidth, pictureHeight, sx, sy, tintMul, tintAdd) {
    return courseHost.canvas.pictureRaster(id, width, height, UTF8ToString(path), pictureWidth, pictureHeight, sx, sy,
                                           tintMul, tintAdd) ? 1 : 0;
  },
  canvas_raster_pixel: function (id, x, y) {
    return courseHost.canvas.rasterPixel(id, x, y);
  },
  canvas_raster_free: function (id) {
    courseHost.canvas.freeRaster(id);
  },
  canvas_begin_frame: function (rects, rectCount, background, stageX, stageY, stageWidth, stageHeight) {
    const at = rects >> 2;
    courseHost.canvas.beginFrame(HEAP32.slice(at, at + rectCount * 4), background >>> 0, stageX, stageY, stageWidth,
                                 stageHeight);
  },
  canvas_draw_raster: function (id, x, y, w, h, alpha, flipX, flipY, exact, sx, sy, sw, sh) {
    courseHost.canvas.drawRaster(id, x, y, w, h, alpha, flipX !== 0, flipY !== 0, exact !== 0, sx, sy, sw, sh);
  },
  canvas_fill_rect: function (x, y, w, h, colour) {
    courseHost.canvas.fillRect(x, y, w, h, colour >>> 0);
  },
  canvas_end_frame: function () {
    courseHost.canvas.endFrame();
  },
});
