#include "media/log.hpp"

namespace media {

void Log::line(std::string_view text) {
  if (sink_) sink_(text);
}

void Log::once(std::string_view text) {
  // Remembered even while no sink is set, so turning the log on later does not replay old lines.
  if (said_.find(text) != said_.end()) return;
  said_.emplace(text);
  line(text);
}

}  // namespace media
