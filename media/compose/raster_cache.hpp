#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "media/compose/drawn_raster.hpp"
#include "media/compose/tint.hpp"

namespace media {

// A backend's rasters (the compositor's pixels, the web's canvases), bounded by bytes. A graphic
// (named by its content key, see graphic_key.hpp) is kept at the scales it shows at, with a
// brightness other than none baked into its pixels. What the current frame shows is always kept; of the rest only the most
// recently shown stay, within a small budget, so a screen left behind frees its pictures.
//
// A graphic whose raster took kCostlyMs or more to make (a heavy SVG) is costly: of those not
// shown any more the most recent stay within a budget of their own, so a screen shown again
// draws none of them again; and while a costly graphic moves through scales near one it has
// (a pressed picture's keyed growth, a tween), that raster is drawn scaled instead, a new one
// being made only at a scale it rests at for kSettleFrames frames or one far from any it has
// (the window's scale changed). So it is drawn once per scale it rests at.
class RasterCache {
 public:
  // Rasters of screens not shown any more are kept while they take no more than this.
  static constexpr std::size_t kUnshownBudget = std::size_t{4} << 20;
  // A raster that took at least this long to make is costly: forty times a big poster
  // picture's, well over what one frame can spare.
  static constexpr double kCostlyMs = 20;
  // Costly rasters of screens not shown any more are kept while they take no more than this.
  static constexpr std::size_t kCostlyUnshownBudget = std::size_t{16} << 20;
  // Frames a costly graphic shows at a new scale before it is rasterised at it: half a second
  // at the course's 24 frames a second, longer than a keyed animation rests on one scale.
  static constexpr std::uint64_t kSettleFrames = 12;
  // Scale steps (64 a doubling) within which a costly graphic's raster stands in for another
  // scale: a quarter larger or smaller, more than a poster picture's press takes it.
  static constexpr int kNearSteps = 21;

  // A graphic (its content key) wanted at an output scale. `end_sx, end_sy` is the scale a
  // running tween takes it to (the same as sx, sy when none does): while it moves, a raster at
  // a scale at least as large as the present one is drawn scaled instead of rasterising again
  // every frame, and a new one is made at the larger of the present and the end scale.
  struct Request {
    std::string key;
    double sx = 1, sy = 1, end_sx = 1, end_sy = 1;
    Tint tint;
  };

  // The kept raster that serves a request, marked as shown this frame; null when none does.
  std::shared_ptr<const DrawnRaster> find(const Request& request);
  // How a raster that find() did not find is made: the scale to rasterise at, its steps, and
  // the variant it is kept under.
  struct Plan {
    std::string variant;
    double sx = 1, sy = 1;
    int step_x = 0, step_y = 0;
    Tint tint;
  };
  static Plan plan(const Request& request);
  // Whether a raster made to the plan is kept (one made elsewhere to it need not be).
  bool holds(const Plan& plan) const;
  // Keeps a raster built to a plan, marked as shown this frame. `cost_ms` is how long making it
  // took (0 when not measured).
  std::shared_ptr<const DrawnRaster> keep(const Plan& plan, std::shared_ptr<const DrawnRaster> raster,
                                          double cost_ms = 0);
  // Keeps a raster made elsewhere to a plan (on the loader's thread, before its screen showed),
  // marked as shown this frame; `cost_ms` is what making it took there, as far as known.
  std::shared_ptr<const DrawnRaster> adopt(const Plan& plan, std::shared_ptr<const DrawnRaster> raster,
                                           double cost_ms = 0);
  // Drops the scales a graphic shown this frame no longer shows at, then unshown graphics
  // beyond the budget, oldest first. A frame calls it after all its find()s and before its
  // make()s, so the rasters of a screen left behind are gone before the next one's are made.
  void evict();
  // Ends a frame.
  void next_frame() { ++frame_; }
  void clear();

  std::size_t bytes() const { return bytes_; }
  std::size_t count() const;
  // Rasterisations made so far, for tests and benchmarks.
  std::uint64_t rasterised() const { return rasterised_; }
  // Rasters made elsewhere and adopted so far.
  std::uint64_t adopted() const { return adopted_; }

 private:
  struct Variant;
  std::shared_ptr<const DrawnRaster> serving(Variant& v, const Request& request);
  // A costly graphic's raster nearest in scale to the request, to be drawn scaled; null when the
  // request has rested at its scale long enough, or is far from any, to be rasterised at it.
  std::shared_ptr<const DrawnRaster> costly_stand_in(Variant& v, int step_x, int step_y, bool still, bool at_rest);
  void add(const Plan& plan, const std::shared_ptr<const DrawnRaster>& raster, double cost_ms);

  struct Variant {
    std::vector<std::shared_ptr<const DrawnRaster>> rasters;
    std::vector<std::uint64_t> last_used;   // parallel to rasters
    std::uint64_t last_frame = 0;
    double cost_ms = 0;                     // the most making one of its rasters took
    // The scale steps a costly graphic was last asked for without a raster of its own, the
    // frame it began to be asked for at them, and the last frame it was.
    int wanted_x = 0, wanted_y = 0;
    std::uint64_t wanted_since = 0, wanted_last = 0;
    bool costly() const { return cost_ms >= kCostlyMs; }
  };

  std::unordered_map<std::string, Variant> variants_;
  std::uint64_t frame_ = 1;
  std::size_t bytes_ = 0;
  std::uint64_t rasterised_ = 0;
  std::uint64_t adopted_ = 0;
};

}  // namespace media
