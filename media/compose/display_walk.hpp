#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/compose/composite_item.hpp"
#include "media/compose/drawn_raster.hpp"
#include "media/compose/nine_slice.hpp"
#include "media/compose/raster_cache.hpp"
#include "media/compose/tint.hpp"
#include "media/compose/viewport.hpp"
#include "media/drawing.hpp"
#include "media/geometry.hpp"
#include "media/graphic.hpp"

namespace media {

class Clip;
class Stage;
class TweenEngine;

// What a raster the walk needs shows, for the backend that makes it. Pointers are into the
// clip tree and stay valid until the frame is drawn.
struct RasterJob {
  enum class Kind { Shape, SlicedShape, Text, Picture, Lines };
  Kind kind = Kind::Shape;
  const Clip* clip = nullptr;
  const ShapeGraphic* shape = nullptr;                      // Shape, SlicedShape
  const TextGraphic* text_field = nullptr;                  // Text
  const std::string* text = nullptr;                        // Text: what the field shows
  const ImageGraphic* image = nullptr;                      // Picture
  const std::vector<Drawing::Segment>* segments = nullptr;  // Lines
  std::optional<NineSlice> slice;                           // SlicedShape: the small raster's slicing

  static RasterJob of_shape(const Clip& clip, const ShapeGraphic& shape);
  static RasterJob of_slices(const Clip& clip, const ShapeGraphic& shape, const NineSlice& slice);
  static RasterJob of_text(const Clip& clip, const TextGraphic& field, const std::string& text);
  static RasterJob of_picture(const Clip& clip, const ImageGraphic& image);
  static RasterJob of_lines(const Clip& clip, const std::vector<Drawing::Segment>& segments);

  // Shapes and line layers are drawn by code of our own, which any thread may run.
  bool any_thread() const { return kind == Kind::Shape || kind == Kind::SlicedShape || kind == Kind::Lines; }
};

// Where the walk finds the rasters a backend keeps.
class RasterSource {
 public:
  virtual ~RasterSource() = default;
  // The kept raster that serves a request, marked as shown this frame; null when it has to be
  // made (the walk then lists it as pending).
  virtual std::shared_ptr<const DrawnRaster> find(const RasterCache::Request& request, const RasterJob& job) = 0;
};

// One frame's walk of the clip tree into a display list, bottom first: each visible graphic
// and line layer as a raster at its place on the output (a big rectangle as nine slices of a
// small raster, a plain rectangle on whole pixels as a fill), with its alpha, mirroring, the
// pixels it can change and the pixels it covers fully. Rasters the backend doesn't keep yet
// are left as placeholders, listed in pending(), for the backend to make and place.
class DisplayWalk {
 public:
  struct Pending {
    std::size_t index;   // the placeholder's item (a sliced shape: nine from here on)
    RasterCache::Request request;
    RasterJob job;
    int part;
    Transform t;
    double alpha;
  };

  DisplayWalk(const Stage& stage, const Viewport& viewport, RasterSource& rasters, bool slice_big_shapes);

  const std::vector<Pending>& pending() const { return pending_; }
  // Fills a pending placeholder with the raster made for it (null: it shows nothing).
  void place_pending(const Pending& p, const std::shared_ptr<const DrawnRaster>& raster);
  // The display list without the placeholders that show nothing. Ends the walk.
  std::vector<CompositeItem> take_items();
  // The stage's pixels on the output.
  const PixelRect& stage_pixels() const { return stage_; }

  // The stage's pixels on the output, rounded out.
  static PixelRect stage_pixels_of(const Viewport& viewport);

 private:
  void collect(const Clip& clip, const Transform& to_output, double end_sx, double end_sy, double alpha,
               const Tint& tint);
  void add_graphic(const Clip& clip, const Transform& t, double end_sx, double end_sy, double alpha, const Tint& tint);
  void add_raster(const Clip& clip, int part, RasterCache::Request request, RasterJob job, const Transform& t,
                  double alpha);
  void add_slices(const Clip& clip, const ShapeGraphic& shape, const NineSlice& slice, const Tint& tint,
                  const Transform& t, double alpha);
  static void place_slices(const Clip& clip, const NineSlice& slice, const std::shared_ptr<const DrawnRaster>& raster,
                           const Transform& t, double alpha, const PixelRect& stage, CompositeItem* at);
  static CompositeItem place(const Clip& clip, int part, std::shared_ptr<const DrawnRaster> raster,
                             const Transform& t, double alpha, const PixelRect& stage);

  RasterSource& rasters_;
  bool slicing_;
  std::vector<CompositeItem> items_;
  std::vector<Pending> pending_;
  PixelRect stage_;
  bool tweening_ = false;
  const TweenEngine* tweens_ = nullptr;
};

}  // namespace media
