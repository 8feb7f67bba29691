#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "media/sdl/composite_raster.hpp"

namespace media::sdl {

// Rasters made on the loader's thread for a movie about to show, waiting for the compositor
// to take them when the movie's first frame asks for them. Filled on one thread and taken on
// another, so it is locked. What is not taken soon goes: the rasters of a screen that never
// showed (or showed at another scale) once a few newer movies have been prepared or newer
// rasters need the room, oldest first; all of them when the output scale changes, since they
// were made for the old one.
class PreparedRasters {
 public:
  // Enough for a few screens of pictures at full HD.
  static constexpr std::size_t kBudget = std::size_t{12} << 20;
  // Movies whose rasters wait at most: a screen shows within a frame or two of its load.
  static constexpr std::uint64_t kBatches = 4;

  // Output pixels per stage unit the window shows the stage at; 0 until the window says.
  void set_scale(double scale);
  double scale() const { return scale_.load(); }

  // Starts the rasters of one movie; those of movies kBatches before it go.
  std::uint64_t begin_batch();
  // Keeps a raster of a graphic variant (RasterCache's naming) made for a batch. `scale` is
  // the output scale it was planned at: one from before a change is not kept.
  void put(std::uint64_t batch, std::string variant, std::shared_ptr<const CompositeRaster> raster, double scale);
  // The raster prepared for the variant at exactly these scale steps, given up by the store;
  // null when there is none.
  std::shared_ptr<const CompositeRaster> take(const std::string& variant, int step_x, int step_y);

  bool empty() const { return count_.load() == 0; }

  std::size_t bytes() const;
  std::size_t count() const;

 private:
  void drop_front();
  struct Entry {
    std::uint64_t batch;
    std::string variant;
    std::shared_ptr<const CompositeRaster> raster;
  };
  std::atomic<double> scale_{0};
  mutable std::mutex mutex_;
  std::deque<Entry> entries_;   // oldest first
  std::size_t bytes_ = 0;
  std::uint64_t batch_ = 0;
  std::atomic<std::size_t> count_{0};   // entries_.size(), read without the lock
};

}  // namespace media::sdl
