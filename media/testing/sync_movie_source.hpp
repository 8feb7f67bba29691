#pragma once

#include <cstddef>
#include <deque>

#include "media/load_event_queue.hpp"
#include "media/movie_source.hpp"

namespace media {
class ContentPackage;
}

namespace media::testing {

// Loads on the calling thread with the real reader (load_movie_file), then hands the events
// out slowly, as a disk would: each pump() moves every load under way on by one event
// (progress, then completion or failure), so tests see "not yet, step, now". Taking events
// follows the real rules: at most one progress per load a frame, completion on a frame after
// the last progress where someone listens to it.
class SyncMovieSource : public MovieSource {
 public:
  explicit SyncMovieSource(const ContentPackage& package) : package_(package) {}

  void start(std::uint64_t ticket, std::string movie_path) override;
  void cancel(std::uint64_t ticket) override;
  bool busy() const override { return !pending_.empty() || !ready_.empty(); }

  // Moves every load under way on by one event.
  void pump();
  // From now on every frame (each time the stage takes events) also moves every load on by
  // this many events, like a disk that reads that fast under the driver's clock. 0, the
  // default, moves loads only when pumped.
  void set_events_per_frame(std::size_t events) { events_per_frame_ = events; }

 private:
  std::vector<LoadEvent> take(const ProgressListened& listened) override;
  struct Pending {
    std::uint64_t ticket;
    std::deque<LoadEvent> events;
  };
  void advance(std::size_t events);

  const ContentPackage& package_;
  std::deque<Pending> pending_;
  LoadEventQueue ready_;
  std::size_t events_per_frame_ = 0;
};

}  // namespace media::testing
