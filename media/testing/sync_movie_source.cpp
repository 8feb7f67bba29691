/*
 * Reads a whole movie inside start() and stores its events in a queue per load. Both pump() and
 * take() release them through advance() into one ready queue, from which take() draws.
 */
#include "media/testing/sync_movie_source.hpp"

#include <algorithm>

#include "media/movie_file.hpp"

namespace media::testing {

void SyncMovieSource::start(std::uint64_t ticket, std::string movie_path) {
  Pending p{ticket, {}};
  auto result = load_movie_file(package_, movie_path, [&](std::uint64_t loaded, std::uint64_t total) {
    LoadEvent e;
    e.ticket = ticket;
    e.kind = LoadEvent::Kind::Progress;
    e.loaded = loaded;
    e.total = total;
    p.events.push_back(e);
  });
  LoadEvent last;
  last.ticket = ticket;
  if (result.movie) {
    last.kind = LoadEvent::Kind::Complete;
    last.movie = result.movie;
    last.warnings = result.warnings;
  } else {
    last.kind = LoadEvent::Kind::Failed;
    last.error = result.error;
  }
  p.events.push_back(last);
  pending_.push_back(std::move(p));
}

void SyncMovieSource::cancel(std::uint64_t ticket) {
  // A load's events may be split between the two queues, so both are cleared.
  std::erase_if(pending_, [&](const Pending& p) { return p.ticket == ticket; });
  ready_.drop(ticket);
}

std::vector<LoadEvent> SyncMovieSource::take(const ProgressListened& listened) {
  // Advancing first lets events released in this frame be taken in it.
  if (events_per_frame_ > 0) advance(events_per_frame_);
  return ready_.take(listened);
}

void SyncMovieSource::pump() { advance(1); }

void SyncMovieSource::advance(std::size_t events) {
  for (auto& p : pending_) {
    // With events = 2, a load holding three events releases two now and the last on the next call.
    for (std::size_t i = 0; i < events && !p.events.empty(); ++i) {
      ready_.push(std::move(p.events.front()));
      p.events.pop_front();
    }
  }
  std::erase_if(pending_, [](const Pending& p) { return p.events.empty(); });
}

}  // namespace media::testing
