#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "media/sdl/composite_raster.hpp"
#include "media/sdl/raster_frame.hpp"
#include "media/sdl/tint.hpp"

namespace media::sdl {

// The compositor's rasters, bounded by bytes. A graphic (named by its content key, see
// graphic_key.hpp) is kept at the scales it shows at, with a brightness other than none baked
// into its pixels. What the current frame shows is always kept; of the rest only the most
// recently shown stay, within a small budget, so a screen left behind frees its pictures.
class RasterCache {
 public:
  // Rasters of screens not shown any more are kept while they take no more than this.
  static constexpr std::size_t kUnshownBudget = std::size_t{8} << 20;

  using Rasterise = std::function<Raster(double sx, double sy)>;

  // The raster of a graphic for an output scale. `end_sx, end_sy` is the scale a running tween
  // takes it to (the same as sx, sy when none does): while it moves, a raster at a scale at
  // least as large as the present one is drawn scaled instead of rasterising again every frame,
  // and a new one is made at the larger of the present and the end scale.
  std::shared_ptr<const CompositeRaster> get(const std::string& key, double sx, double sy, double end_sx,
                                             double end_sy, const Tint& tint, const Rasterise& rasterise);
  // Ends a frame: the scales a graphic no longer shows at go, then unshown graphics beyond
  // the budget, oldest first.
  void end_frame();
  void clear();

  std::size_t bytes() const { return bytes_; }
  std::size_t count() const;
  // Rasterisations made so far, for tests and benchmarks.
  std::uint64_t rasterised() const { return rasterised_; }

 private:
  struct Variant {
    std::vector<std::shared_ptr<const CompositeRaster>> rasters;
    std::vector<std::uint64_t> last_used;   // parallel to rasters
    std::uint64_t last_frame = 0;
  };

  std::unordered_map<std::string, Variant> variants_;
  std::uint64_t frame_ = 1;
  std::size_t bytes_ = 0;
  std::uint64_t rasterised_ = 0;
};

}  // namespace media::sdl
