#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "media/load_event_queue.hpp"
#include "media/movie_preparer.hpp"
#include "media/movie_source.hpp"

namespace media {

class ContentPackage;
class Log;

// Loads movies on a worker thread, the movie file and then every asset it names, so nothing is
// read on the main thread while the movie shows. The main thread takes the results between
// ticks, one frame's worth at a time (see LoadEventQueue). A movie read whole is handed to the
// preparer, if any, on the same thread before its completion goes out.
class ThreadedMovieSource : public MovieSource {
 public:
  ThreadedMovieSource(const ContentPackage& package, Log& log);
  ~ThreadedMovieSource() override;

  void start(std::uint64_t ticket, std::string movie_path) override;
  void cancel(std::uint64_t ticket) override;
  bool busy() const override;
  void on_finished(std::function<void()> wake) override;
  // Work done on each movie read before it completes (null: none). Held, so it may outlive
  // whoever made it while a load runs.
  void prepare_with(std::shared_ptr<MoviePreparer> preparer);

 private:
  std::vector<LoadEvent> take(const ProgressListened& listened) override;
  void run();

  const ContentPackage& package_;
  Log& log_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::uint64_t, std::string>> requests_;
  std::set<std::uint64_t> cancelled_;
  LoadEventQueue events_;
  std::vector<std::string> log_lines_;
  int in_flight_ = 0;
  bool quitting_ = false;
  std::function<void()> wake_loop_;
  std::shared_ptr<MoviePreparer> preparer_;
  std::thread worker_;
};

}  // namespace media
