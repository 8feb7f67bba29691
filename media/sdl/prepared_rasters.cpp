/*
 * Holds finished rasters in a queue between the thread that makes them and the one that draws
 * them. A producer calls begin_batch, then passes the number it got to put; take moves a match out
 * of the queue. The queue and bytes_ change together under the mutex, while scale_ and count_ are
 * atomics readable without it.
 */
#include "media/sdl/prepared_rasters.hpp"

#include <algorithm>

namespace media::sdl {

void PreparedRasters::set_scale(double scale) {
  // Stored before locking, so a put that locks after the clear sees the new scale and refuses an
  // old raster.
  if (scale_.exchange(scale) == scale) return;
  std::lock_guard lock(mutex_);
  entries_.clear();
  bytes_ = 0;
  count_ = 0;
}

// The caller holds the mutex and has checked that the queue is not empty.
void PreparedRasters::drop_front() {
  bytes_ -= entries_.front().raster->bytes();
  entries_.pop_front();
  count_ = entries_.size();
}

std::uint64_t PreparedRasters::begin_batch() {
  std::lock_guard lock(mutex_);
  // With kBatches at 4, starting batch 5 drops batch 1 and keeps 2 to 4.
  ++batch_;
  while (!entries_.empty() && entries_.front().batch + kBatches <= batch_) drop_front();
  return batch_;
}

void PreparedRasters::put(std::uint64_t batch, std::string variant, std::shared_ptr<const CompositeRaster> raster,
                          double scale) {
  if (!raster) return;
  std::lock_guard lock(mutex_);
  // Checked under the lock, as set_scale clears under it: nothing of an old scale stays.
  if (scale != scale_.load() || raster->bytes() > kBudget || batch + kBatches <= batch_) return;
  // One raster fits kBudget by itself, so the trimming below stops at the new one at the latest.
  bytes_ += raster->bytes();
  entries_.push_back({batch, std::move(variant), std::move(raster)});
  while (bytes_ > kBudget) drop_front();
  count_ = entries_.size();
}

std::shared_ptr<const CompositeRaster> PreparedRasters::take(const std::string& variant, int step_x, int step_y) {
  if (empty()) return nullptr;
  std::lock_guard lock(mutex_);
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.raster->step_x() == step_x && e.raster->step_y() == step_y && e.variant == variant;
  });
  if (it == entries_.end()) return nullptr;
  auto raster = std::move(it->raster);
  bytes_ -= raster->bytes();
  entries_.erase(it);
  count_ = entries_.size();
  return raster;
}

std::size_t PreparedRasters::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t PreparedRasters::count() const { return count_.load(); }

}  // namespace media::sdl
