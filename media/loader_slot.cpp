/*
 * Shows a loaded movie as the slot's child and swaps it for the next. A new load first clears the
 * old content and cancels any load under way, then keeps the ticket the stage returns. Deliveries
 * act only on that ticket, so a late event of a replaced load changes nothing. Completion builds
 * the root clip, adds it, starts it and then runs the handlers, which stay attached from one load
 * to the next.
 */
#include "media/loader_slot.hpp"

#include <algorithm>
#include <set>

#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/sound.hpp"
#include "media/stage.hpp"

namespace media {

LoaderSlot::LoaderSlot(Stage& stage, std::string base_folder) : Clip(stage, nullptr, nullptr), base_folder_(std::move(base_folder)) {}

void LoaderSlot::load(std::string_view movie_path) {
  unload_and_stop();
  ticket_ = stage().start_load(*this, base_folder_, movie_path);
}

Clip* LoaderSlot::content() const { return children().empty() ? nullptr : children().front().get(); }

namespace {
// Every movie shown in a subtree, and every slot in it that is still loading.
void collect(const Clip& c, std::set<MovieId>& movies, std::vector<LoaderSlot*>& slots) {
  // A set of ids, so a movie shown by many clips is stopped once.
  if (c.movie()) movies.insert(c.movie()->id);
  if (auto* s = dynamic_cast<const LoaderSlot*>(&c); s && s->loading()) slots.push_back(const_cast<LoaderSlot*>(s));
  for (const auto& k : c.children()) collect(*k, movies, slots);
}
}  // namespace

void LoaderSlot::unload_and_stop() {
  if (ticket_) {
    stage().cancel_load(ticket_);
    ticket_ = 0;
  }
  // A copy, because `remove_child` changes the slot's own list during the walk.
  auto shown = children();
  for (const auto& root : shown) {
    std::set<MovieId> movies;
    std::vector<LoaderSlot*> slots;
    collect(*root, movies, slots);
    for (MovieId id : movies) stage().sound().stop_movie(id);
    for (LoaderSlot* s : slots) {
      stage().cancel_load(s->ticket_);
      // With the ticket at 0 a nested slot ignores whatever still arrives for its cancelled load.
      s->ticket_ = 0;
    }
    stage().tweens().kill_subtree(*root);
    if (Clip* d = stage().dragged(); d && (d == root.get() || root->is_ancestor_of(d))) stage().stop_drag();
    root->stop_everything();
    remove_child(root.get());
  }
}

void LoaderSlot::on_progress(const HandlerKey& key, ProgressHandler fn) { progress_.add(key, std::move(fn)); }

void LoaderSlot::off_progress(const HandlerKey& key) { progress_.remove(key); }

ProgressListened LoaderSlot::listened_in(const std::map<std::uint64_t, std::weak_ptr<LoaderSlot>>& loads) {
  // Holds the map by reference, so the map must outlive the returned function. A load whose slot
  // has gone counts as not listened to, which lets its completion come on the same take as its
  // progress.
  return [&loads](std::uint64_t ticket) {
    auto it = loads.find(ticket);
    if (it == loads.end()) return false;
    auto slot = it->second.lock();
    return slot && slot->progress_listened();
  };
}

void LoaderSlot::on_complete(const HandlerKey& key, CompleteHandler fn) { complete_.add(key, std::move(fn)); }

void LoaderSlot::off_complete(const HandlerKey& key) { complete_.remove(key); }

void LoaderSlot::on_failure(const HandlerKey& key, FailureHandler fn) { failure_.add(key, std::move(fn)); }


void LoaderSlot::deliver_progress(std::uint64_t ticket, std::uint64_t loaded, std::uint64_t total) {
  if (ticket != ticket_ || !ticket) return;
  auto self = shared_from_this();  // a handler may drop the slot
  progress_.run([&](ProgressHandler& fn) { fn(loaded, total); });
}

void LoaderSlot::deliver_complete(std::uint64_t ticket, std::shared_ptr<const Movie> movie) {
  if (ticket != ticket_ || !ticket || !movie) return;
  // Cleared before the handlers run: one that starts another load sets a new ticket, which
  // clearing later would wipe out.
  ticket_ = 0;
  auto self = shared_from_this();
  const Symbol* root_symbol = movie->symbol(movie->root);
  if (!root_symbol) {
    stage().log().line(movie->path + ": no root symbol " + movie->root);
    return;
  }
  auto root = stage().make_clip(movie, *root_symbol);
  root->set_name("root");
  add_child(root);
  stage().start(*root);
  stage().log().line("loaded movie " + movie->path);
  complete_.run([&](CompleteHandler& fn) { fn(); });
}

void LoaderSlot::deliver_failure(std::uint64_t ticket, std::string why) {
  if (ticket != ticket_ || !ticket) return;
  ticket_ = 0;
  // Stored first, as the handlers get no arguments and the reason must be in place when they run.
  failure_reason_ = std::move(why);
  auto self = shared_from_this();
  failure_.run([&](FailureHandler& fn) { fn(); });
}

}  // namespace media
