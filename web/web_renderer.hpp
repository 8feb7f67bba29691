#pragma once

#include <memory>
#include <vector>

#include "media/color.hpp"
#include "media/compose/display_list.hpp"
#include "media/compose/display_walk.hpp"
#include "media/compose/raster_cache.hpp"
#include "media/compose/viewport.hpp"

namespace media {
class ContentPackage;
class Log;
class Stage;
}  // namespace media

namespace media::web {

// Draws a stage on the page's Canvas 2D, and only what changed: the same display-list walk
// and frame comparison as the desktop compositor, with rasters kept as canvases in the page.
// Shapes, lines and text are drawn by the page's canvas at the on-screen scale, pictures from
// the browser's own decoding of them; only the damaged rectangles are redrawn, background
// first, then every item over them bottom first. A still screen draws nothing.
class WebRenderer : private RasterSource {
 public:
  WebRenderer(const ContentPackage& package, Log& log);
  ~WebRenderer() override;
  WebRenderer(const WebRenderer&) = delete;
  WebRenderer& operator=(const WebRenderer&) = delete;

  // Draws on the page's canvas (viewport.output_width x output_height backing pixels) what
  // changed since the last call; true when anything was drawn.
  bool draw(const Stage& stage, const Viewport& viewport);
  // The next draw redraws everything: after a resize or a lost canvas.
  void damage_all() { list_.damage_all(); }

 private:
  std::shared_ptr<const DrawnRaster> find(const RasterCache::Request& request, const RasterJob& job) override;
  std::shared_ptr<const DrawnRaster> make(const RasterCache::Plan& plan, const RasterJob& job);
  void make_pending(DisplayWalk& walk);
  void redraw(const PixelRect& stage_pixels);

  RasterCache rasters_;
  DisplayList list_;
  Viewport viewport_;
  Color background_;
};

}  // namespace media::web
