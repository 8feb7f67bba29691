#include "media/load_event_queue.hpp"

#include <algorithm>
#include <set>

namespace media {

void LoadEventQueue::push(LoadEvent event) {
  if (event.kind == LoadEvent::Kind::Progress) {
    // A load's events come in order, so an untaken progress of it is its last event.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
      if (it->ticket != event.ticket) continue;
      if (it->kind == LoadEvent::Kind::Progress) {
        *it = std::move(event);
        return;
      }
      break;
    }
  }
  events_.push_back(std::move(event));
}

std::vector<LoadEvent> LoadEventQueue::take(const ProgressListened& listened) {
  std::vector<LoadEvent> out;
  std::vector<LoadEvent> kept;
  // Loads whose progress goes out on this take to someone who shows it.
  std::set<std::uint64_t> progressed;
  for (auto& e : events_) {
    if (e.kind == LoadEvent::Kind::Progress) {
      if (!listened || listened(e.ticket)) progressed.insert(e.ticket);
      out.push_back(std::move(e));
    } else if (progressed.count(e.ticket)) {
      kept.push_back(std::move(e));
    } else {
      out.push_back(std::move(e));
    }
  }
  events_ = std::move(kept);
  return out;
}

void LoadEventQueue::drop(std::uint64_t ticket) {
  std::erase_if(events_, [&](const LoadEvent& e) { return e.ticket == ticket; });
}

}  // namespace media
