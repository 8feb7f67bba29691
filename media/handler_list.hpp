#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "media/handler_key.hpp"

namespace media {

// The handlers of one event of a clip or a loader slot, in the order they were attached: one
// a key, and none whose owner is gone (see HandlerKey). Such a handler is dropped, never run.
template <class Fn>
class HandlerList {
 public:
  // Attaching under a key already attached keeps the handler there.
  void add(const HandlerKey& key, Fn fn) {
    drop_orphans();
    if (has(key)) return;
    entries_.push_back({key, std::make_shared<Fn>(std::move(fn))});
  }
  // Removing a key not attached does nothing.
  void remove(const HandlerKey& key) {
    std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
  }
  void clear() { entries_.clear(); }
  bool has(const HandlerKey& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.key == key && !e.key.owner_gone(); });
  }
  // The handlers that can still run.
  std::size_t size() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.key.owner_gone(); }));
  }
  bool empty() const {
    return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.key.owner_gone(); });
  }

  // Calls `call(handler)` for each handler in turn, walking a copy of the list: a handler may
  // attach or remove handlers, and one removed meanwhile, or whose owner went meanwhile, is not
  // run. The list itself must outlive the walk.
  template <class Call>
  void run(Call&& call) {
    drop_orphans();
    if (entries_.empty()) return;
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (e.key.owner_gone() || !attached(e.fn)) continue;
      call(*e.fn);
    }
  }

 private:
  struct Entry {
    HandlerKey key;
    std::shared_ptr<Fn> fn;
  };
  bool attached(const std::shared_ptr<Fn>& fn) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.fn == fn; });
  }
  void drop_orphans() {
    std::erase_if(entries_, [](const Entry& e) { return e.key.owner_gone(); });
  }

  std::vector<Entry> entries_;
};

}  // namespace media
