#include "media/threaded_movie_source.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>

#include "media/content_package.hpp"
#include "media/load_event_queue.hpp"
#include "media/log.hpp"
#include "media/movie_file.hpp"

namespace media {

struct ThreadedMovieSource::Shared {
  explicit Shared(const ContentPackage& p) : package(p) {}

  const ContentPackage package;   // a copy: the worker may outlive the package it was given
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable stopped;   // the worker has returned
  std::deque<std::pair<std::uint64_t, std::string>> requests;
  std::set<std::uint64_t> cancelled;
  LoadEventQueue events;
  std::vector<std::string> log_lines;
  int in_flight = 0;
  bool quitting = false;
  bool worker_done = false;
  std::function<void()> wake_loop;
  std::shared_ptr<MoviePreparer> preparer;
};

ThreadedMovieSource::ThreadedMovieSource(const ContentPackage& package, Log& log)
    : log_(log), shared_(std::make_shared<Shared>(package)), worker_([shared = shared_] { run(shared); }) {}

ThreadedMovieSource::~ThreadedMovieSource() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->quitting = true;
    shared_->requests.clear();
  }
  shared_->wake.notify_all();
  std::unique_lock lock(shared_->mutex);
  const bool done = shared_->stopped.wait_for(lock, kLongestWait, [&] { return shared_->worker_done; });
  lock.unlock();
  // Still inside a step that can't stop: it finishes alone, and what it makes goes nowhere.
  if (done)
    worker_.join();
  else
    worker_.detach();
}

void ThreadedMovieSource::start(std::uint64_t ticket, std::string movie_path) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->cancelled.erase(ticket);
    shared_->requests.emplace_back(ticket, std::move(movie_path));
  }
  shared_->wake.notify_one();
}

void ThreadedMovieSource::cancel(std::uint64_t ticket) {
  std::lock_guard lock(shared_->mutex);
  std::erase_if(shared_->requests, [&](const auto& r) { return r.first == ticket; });
  shared_->events.drop(ticket);
  // Remembered only while the worker may still report on it.
  if (shared_->in_flight > 0) shared_->cancelled.insert(ticket);
}

std::vector<LoadEvent> ThreadedMovieSource::take(const ProgressListened& listened) {
  std::vector<LoadEvent> out;
  std::vector<std::string> lines;
  {
    std::lock_guard lock(shared_->mutex);
    out = shared_->events.take(listened);
    lines.swap(shared_->log_lines);
  }
  // The log belongs to the main thread: lines from the worker are written here, outside the lock.
  for (const auto& l : lines) log_.line(l);
  return out;
}

bool ThreadedMovieSource::busy() const {
  std::lock_guard lock(shared_->mutex);
  return !shared_->requests.empty() || shared_->in_flight > 0 || !shared_->events.empty();
}

void ThreadedMovieSource::on_finished(std::function<void()> wake) {
  std::lock_guard lock(shared_->mutex);
  shared_->wake_loop = std::move(wake);
}

void ThreadedMovieSource::prepare_with(std::shared_ptr<MoviePreparer> preparer) {
  std::lock_guard lock(shared_->mutex);
  shared_->preparer = std::move(preparer);
}

void ThreadedMovieSource::run(const std::shared_ptr<Shared>& shared) {
  Shared& s = *shared;
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return s.quitting || !s.requests.empty(); });
    if (s.quitting) break;
    const std::uint64_t ticket = s.requests.front().first;
    const std::string path = std::move(s.requests.front().second);
    s.requests.pop_front();
    ++s.in_flight;
    lock.unlock();

    MovieFileResult result = read(s, ticket, path);
    if (result.movie) prepare(s, ticket, path, *result.movie);
    finish(s, ticket, std::move(result));

    lock.lock();
    --s.in_flight;
    // With nothing running, no cancelled ticket can report again.
    s.cancelled.erase(ticket);
    if (s.in_flight == 0) s.cancelled.clear();
  }
  s.worker_done = true;
  lock.unlock();
  s.stopped.notify_all();
}

bool ThreadedMovieSource::stopped(Shared& s, std::uint64_t ticket) {
  std::lock_guard guard(s.mutex);
  return s.quitting || s.cancelled.count(ticket) > 0;
}

void ThreadedMovieSource::deliver(Shared& s, LoadEvent e) {
  std::lock_guard guard(s.mutex);
  if (!s.cancelled.count(e.ticket)) s.events.push(std::move(e));
}

MovieFileResult ThreadedMovieSource::read(Shared& s, std::uint64_t ticket, const std::string& path) {
  auto progress = [&](std::uint64_t loaded, std::uint64_t total) {
    LoadEvent e;
    e.ticket = ticket;
    e.kind = LoadEvent::Kind::Progress;
    e.loaded = loaded;
    e.total = total;
    deliver(s, std::move(e));
  };
  // A cancelled load (or the source going away) stops before its next asset.
  try {
    return load_movie_file(s.package, path, progress, [&] { return stopped(s, ticket); });
  } catch (const std::exception& ex) {
    // A last resort only: every read reports its failure as a value. Should anything else
    // throw (memory running short while parsing), the load fails like a broken file instead
    // of ending the program.
    MovieFileResult result;
    result.error = path + std::string(ContentPackage::kMovieExtension) + ": " + ex.what();
    std::lock_guard guard(s.mutex);
    s.log_lines.push_back("loading stopped: " + result.error);
    return result;
  }
}

void ThreadedMovieSource::prepare(Shared& s, std::uint64_t ticket, const std::string& path, const Movie& movie) {
  if (stopped(s, ticket)) return;
  std::shared_ptr<MoviePreparer> preparer;
  {
    std::lock_guard guard(s.mutex);
    preparer = s.preparer;
  }
  if (!preparer) return;
  try {
    preparer->prepare(movie, [&] { return stopped(s, ticket); });
  } catch (const std::exception& ex) {
    // Nothing prepared is lost: the main thread does the work when the movie shows.
    std::lock_guard guard(s.mutex);
    s.log_lines.push_back(path + std::string(ContentPackage::kMovieExtension) + ": not prepared: " + ex.what());
  }
}

void ThreadedMovieSource::finish(Shared& s, std::uint64_t ticket, MovieFileResult result) {
  LoadEvent last;
  last.ticket = ticket;
  if (result.movie) {
    last.kind = LoadEvent::Kind::Complete;
    last.movie = std::move(result.movie);
    last.warnings = std::move(result.warnings);
  } else {
    last.kind = LoadEvent::Kind::Failed;
    last.error = std::move(result.error);
  }
  deliver(s, std::move(last));
  std::function<void()> wake;
  {
    std::lock_guard guard(s.mutex);
    // Once the source goes, the loop it would wake is going too.
    if (!s.quitting) wake = s.wake_loop;
  }
  if (wake) wake();
}

}  // namespace media
