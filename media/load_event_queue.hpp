#pragma once

#include <cstdint>
#include <vector>

#include "media/movie_source.hpp"

namespace media {

// The events of loads under way, between a movie source and the frames that take them. Each
// take() is one frame's worth: per load at most one progress event, the newest (older ones are
// overwritten as they come, so a fast reader queues no more than two events a load); and a
// load's completion or failure never on the same take as its progress, so the last progress
// (everything loaded) shows on a frame of its own before the movie appears on the next.
// Not locked: a threaded source guards it with its own mutex.
class LoadEventQueue {
 public:
  void push(LoadEvent event);
  std::vector<LoadEvent> take();
  // Forgets everything queued for a load.
  void drop(std::uint64_t ticket);
  bool empty() const { return events_.empty(); }

 private:
  std::vector<LoadEvent> events_;
};

}  // namespace media
