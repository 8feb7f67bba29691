#pragma once

#include <cstdint>
#include <vector>

#include "media/movie_source.hpp"

namespace media {

// The events of loads under way, between a movie source and the frames that take them. Each
// take() is one frame's worth: per load at most one progress event, the newest (older ones are
// overwritten as they come, so a fast reader queues no more than two events a load); and the
// completion or failure of a load whose progress is listened to never on the same take as its
// progress, so the last progress (everything loaded) shows on a frame of its own before the
// movie appears on the next. A load nobody watches completes on the take that brings its last
// progress: a frame sooner. Not locked: a threaded source guards it with its own mutex.
class LoadEventQueue {
 public:
  void push(LoadEvent event);
  // Without `listened` every load counts as listened to.
  std::vector<LoadEvent> take(const ProgressListened& listened = {});
  // Forgets everything queued for a load.
  void drop(std::uint64_t ticket);
  bool empty() const { return events_.empty(); }

 private:
  std::vector<LoadEvent> events_;
};

}  // namespace media
