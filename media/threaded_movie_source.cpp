#include "media/threaded_movie_source.hpp"

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie_file.hpp"

namespace media {

ThreadedMovieSource::ThreadedMovieSource(const ContentPackage& package, Log& log)
    : package_(package), log_(log), worker_([this] { run(); }) {}

ThreadedMovieSource::~ThreadedMovieSource() {
  {
    std::lock_guard lock(mutex_);
    quitting_ = true;
    requests_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void ThreadedMovieSource::start(std::uint64_t ticket, std::string movie_path) {
  {
    std::lock_guard lock(mutex_);
    cancelled_.erase(ticket);
    requests_.emplace_back(ticket, std::move(movie_path));
  }
  wake_.notify_one();
}

void ThreadedMovieSource::cancel(std::uint64_t ticket) {
  std::lock_guard lock(mutex_);
  std::erase_if(requests_, [&](const auto& r) { return r.first == ticket; });
  events_.drop(ticket);
  // Remembered only while the worker may still report on it.
  if (in_flight_ > 0) cancelled_.insert(ticket);
}

std::vector<LoadEvent> ThreadedMovieSource::take(const ProgressListened& listened) {
  std::vector<LoadEvent> out;
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mutex_);
    out = events_.take(listened);
    lines.swap(log_lines_);
  }
  // The log belongs to the main thread: lines from the worker are written here, outside the lock.
  for (const auto& l : lines) log_.line(l);
  return out;
}

bool ThreadedMovieSource::busy() const {
  std::lock_guard lock(mutex_);
  return !requests_.empty() || in_flight_ > 0 || !events_.empty();
}

void ThreadedMovieSource::on_finished(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_loop_ = std::move(wake);
}

void ThreadedMovieSource::prepare_with(std::shared_ptr<MoviePreparer> preparer) {
  std::lock_guard lock(mutex_);
  preparer_ = std::move(preparer);
}

void ThreadedMovieSource::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return quitting_ || !requests_.empty(); });
    if (quitting_) return;
    const std::uint64_t ticket = requests_.front().first;
    const std::string path = std::move(requests_.front().second);
    requests_.pop_front();
    ++in_flight_;
    lock.unlock();

    auto deliver = [&](LoadEvent e) {
      std::lock_guard guard(mutex_);
      if (!cancelled_.count(ticket)) events_.push(std::move(e));
    };
    auto progress = [&](std::uint64_t loaded, std::uint64_t total) {
      LoadEvent e;
      e.ticket = ticket;
      e.kind = LoadEvent::Kind::Progress;
      e.loaded = loaded;
      e.total = total;
      deliver(std::move(e));
    };
    // A cancelled load (or the source going away) stops before its next asset.
    auto stopped = [&] {
      std::lock_guard guard(mutex_);
      return quitting_ || cancelled_.count(ticket) > 0;
    };
    MovieFileResult result;
    try {
      result = load_movie_file(package_, path, progress, stopped);
    } catch (const std::exception& ex) {
      // A last resort only: every read reports its failure as a value. Should anything else
      // throw (memory running short while parsing), the load fails like a broken file instead
      // of ending the program.
      result = {};
      result.error = path + std::string(ContentPackage::kMovieExtension) + ": " + ex.what();
      std::lock_guard guard(mutex_);
      log_lines_.push_back("loading stopped: " + result.error);
    }
    std::shared_ptr<MoviePreparer> preparer;
    if (result.movie && !stopped()) {
      std::lock_guard guard(mutex_);
      preparer = preparer_;
    }
    if (preparer) {
      try {
        preparer->prepare(*result.movie, stopped);
      } catch (const std::exception& ex) {
        // Nothing prepared is lost: the main thread does the work when the movie shows.
        std::lock_guard guard(mutex_);
        log_lines_.push_back(path + std::string(ContentPackage::kMovieExtension) + ": not prepared: " + ex.what());
      }
    }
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
    deliver(std::move(last));
    std::function<void()> wake;
    {
      std::lock_guard guard(mutex_);
      wake = wake_loop_;
    }
    if (wake) wake();

    lock.lock();
    --in_flight_;
    // With nothing running, no cancelled ticket can report again.
    cancelled_.erase(ticket);
    if (in_flight_ == 0) cancelled_.clear();
  }
}

}  // namespace media
