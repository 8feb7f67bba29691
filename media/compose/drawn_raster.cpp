#include "media/compose/drawn_raster.hpp"

#include <atomic>

namespace media {

namespace {
// Rasters may be made on several threads at once.
std::atomic<std::uint64_t> last_raster_id{0};
}  // namespace

DrawnRaster::DrawnRaster(RasterFrame frame, int step_x, int step_y)
    : frame_(frame), step_x_(step_x), step_y_(step_y), id_(++last_raster_id) {}

}  // namespace media
