#pragma once

#include <deque>

#include "media/movie_source.hpp"

namespace media {
class ContentPackage;
}

namespace media::testing {

// Loads when pumped, on the calling thread: each pump() delivers one step of every load
// under way (progress events, then completion or failure), so tests see "not yet, step, now".
class SyncMovieSource : public MovieSource {
 public:
  explicit SyncMovieSource(const ContentPackage& package) : package_(package) {}

  void start(std::uint64_t ticket, std::string movie_path) override;
  void cancel(std::uint64_t ticket) override;
  std::vector<LoadEvent> take_events() override;
  bool busy() const override { return !pending_.empty(); }

  // Moves every load under way on by one event.
  void pump();

 private:
  struct Pending {
    std::uint64_t ticket;
    std::deque<LoadEvent> events;
  };
  const ContentPackage& package_;
  std::deque<Pending> pending_;
  std::vector<LoadEvent> ready_;
};

}  // namespace media::testing
