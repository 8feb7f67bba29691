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
  std::erase_if(pending_, [&](const Pending& p) { return p.ticket == ticket; });
  std::erase_if(ready_, [&](const LoadEvent& e) { return e.ticket == ticket; });
}

std::vector<LoadEvent> SyncMovieSource::take_events() {
  std::vector<LoadEvent> out;
  out.swap(ready_);
  return out;
}

void SyncMovieSource::pump() {
  for (auto& p : pending_) {
    ready_.push_back(p.events.front());
    p.events.pop_front();
  }
  std::erase_if(pending_, [](const Pending& p) { return p.events.empty(); });
}

}  // namespace media::testing
