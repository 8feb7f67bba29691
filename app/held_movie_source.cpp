/*
 * Queues loads while held and passes them on in the order asked; a cancel looks in the queue
 * first.
 */
#include "app/held_movie_source.hpp"

#include <algorithm>

namespace course_app {

void HeldMovieSource::release() {
  held_ = false;
  // Moved out first, so a start that calls back into this object can't disturb the loop.
  std::vector<std::pair<std::uint64_t, std::string>> waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& [ticket, path] : waiting) source_.start(ticket, std::move(path));
}

void HeldMovieSource::start(std::uint64_t ticket, std::string movie_path) {
  if (held_)
    waiting_.emplace_back(ticket, std::move(movie_path));
  else
    source_.start(ticket, std::move(movie_path));
}

void HeldMovieSource::cancel(std::uint64_t ticket) {
  // A ticket still queued was never passed to the source.
  const auto waiting = std::find_if(waiting_.begin(), waiting_.end(), [ticket](const auto& w) { return w.first == ticket; });
  if (waiting != waiting_.end())
    waiting_.erase(waiting);
  else
    source_.cancel(ticket);
}

}  // namespace course_app
