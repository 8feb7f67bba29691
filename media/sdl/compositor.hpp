#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "media/color.hpp"
#include "media/geometry.hpp"
#include "media/compose/composite_item.hpp"
#include "media/compose/display_list.hpp"
#include "media/compose/display_walk.hpp"
#include "media/compose/damage_region.hpp"
#include "media/compose/nine_slice.hpp"
#include "media/sdl/picture_library.hpp"
#include "media/sdl/prepared_rasters.hpp"
#include "media/compose/raster_cache.hpp"
#include "media/sdl/text_rasteriser.hpp"
#include "media/compose/tint.hpp"
#include "media/compose/viewport.hpp"

union pixman_image;

namespace media {
class Clip;
class MoviePreparer;
class ContentPackage;
class Log;
struct Movie;
class Stage;
}  // namespace media

namespace media::sdl {

// 32-bit pixels 0x..RRGGBB (the top byte is ignored), row after row, `pitch` bytes apart: the
// window's own surface or a buffer in memory. The compositor draws into it in place.
struct PixelTarget {
  void* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// Draws a stage in software, and only what changed. Each frame the clip tree is walked into a
// list of items (rasters at their on-screen place, filled rectangles) and compared with the
// last frame's: an item that appeared, went, moved, faded, changed its picture or its place in
// the stacking order damages its old and its new pixels. Only the damaged rectangles are
// redrawn (background, then every item over them bottom first, clipped to them), starting at
// the topmost item that covers them opaquely. A still screen draws nothing.
class Compositor : private RasterSource {
 public:
  // Helper threads that draw a new screen's shapes beside the main thread.
  static constexpr std::size_t kRasterHelpers = 3;

  Compositor(const ContentPackage& package, Log& log);
  ~Compositor() override;
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Brings the target up to date with the stage and returns what changed: the rectangles to
  // present, empty when nothing did. A new target (other pixels or size) or viewport is drawn whole.
  const DamageRegion& draw(const Stage& stage, const Viewport& viewport, const PixelTarget& target);
  // The next draw redraws everything: the window was exposed or its pixels were lost.
  void damage_all() { list_.damage_all(); }
  // Off: big rectangles are rasterised whole instead of as nine slices (for comparisons).
  void slice_big_shapes(bool on) {
    slicing_ = on;
    list_.damage_all();
  }

  // Rasterises the pictures of each movie loaded on the loader's thread, at the scale of the
  // window, for the compositor to take when the movie first shows (ThreadedMovieSource).
  std::shared_ptr<MoviePreparer> movie_preparer() const;
  // The output scale the next frames will be drawn at, before the first is: pictures can be
  // prepared for them. Each frame drawn says it again.
  void expect_scale(double scale) { prepared_->set_scale(scale); }
  // Before the window opens, at the scale expected: draws the pictures of the movie's first
  // frame as the loader's thread does (for the first frame to take) and its first texts, kept
  // as that frame asks for them, so it only composites them. Any thread, while no other uses
  // the compositor.
  void warm_up(const Movie& movie);
  // Texts drawn by warm_up() at most.
  static constexpr std::size_t kWarmTexts = 8;

  const RasterCache& rasters() const { return rasters_; }
  const PreparedRasters& prepared() const { return *prepared_; }
  // Items of the last frame, for tests.
  std::size_t items() const { return list_.items().size(); }

 private:
  // The walk's rasters: kept ones, and pictures the loader's thread prepared.
  std::shared_ptr<const DrawnRaster> find(const RasterCache::Request& request, const RasterJob& job) override;
  // How the raster of a job is drawn at a scale.
  Rasterise rasteriser_for(const RasterJob& job);
  // Moves a raster prepared for the request (of the picture at `path`) into the cache, or lets
  // it go when the cache has one already.
  void take_prepared(const RasterCache::Request& request, const std::string& path);
  // Makes the rasters the walk found missing and fills their items.
  void make_pending(DisplayWalk& walk);
  void redraw(const PixelRect& stage_pixels);
  void bind(const PixelTarget& target);

  PictureLibrary pictures_;
  TextRasteriser text_;
  Log& log_;
  RasterCache rasters_;
  std::shared_ptr<PreparedRasters> prepared_ = std::make_shared<PreparedRasters>();
  DisplayList list_;
  bool slicing_ = true;

  pixman_image* target_image_ = nullptr;
  PixelTarget target_;
  Viewport viewport_;
  Color background_;
};

}  // namespace media::sdl
