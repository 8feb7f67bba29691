#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "media/movie_file.hpp"
#include "media/movie_preparer.hpp"
#include "media/movie_source.hpp"

namespace media {

class ContentPackage;
class Log;

// Loads movies on a worker thread, the movie file and then every asset it names, so nothing is
// read on the main thread while the movie shows. The main thread takes the results between
// ticks, one frame's worth at a time (see LoadEventQueue). A movie read whole is handed to the
// preparer, if any, on the same thread before its completion goes out.
//
// Going away never keeps the program waiting: a load under way stops at its next step, and one
// inside work that can't stop (a costly picture being drawn) is left to finish on its own, on
// state it shares with nothing else, once kLongestWait has passed.
class ThreadedMovieSource : public MovieSource {
 public:
  static constexpr std::chrono::milliseconds kLongestWait{250};

  ThreadedMovieSource(const ContentPackage& package, Log& log);
  ~ThreadedMovieSource() override;
  ThreadedMovieSource(const ThreadedMovieSource&) = delete;
  ThreadedMovieSource& operator=(const ThreadedMovieSource&) = delete;

  void start(std::uint64_t ticket, std::string movie_path) override;
  void cancel(std::uint64_t ticket) override;
  bool busy() const override;
  void on_finished(std::function<void()> wake) override;
  // Work done on each movie read before it completes (null: none). Held, so it may outlive
  // whoever made it while a load runs.
  void prepare_with(std::shared_ptr<MoviePreparer> preparer);

 private:
  // What the worker shares with the source: the worker holds it too, so it outlives the source
  // should the worker be left to finish alone.
  struct Shared;

  std::vector<LoadEvent> take(const ProgressListened& listened) override;
  // The worker: one request after another until the source goes.
  static void run(const std::shared_ptr<Shared>& shared);
  // The steps of one request, on the worker: the movie file and its assets read (progress
  // going out), its drawing prepared, then its completion or failure handed out and the loop
  // woken.
  static MovieFileResult read(Shared& s, std::uint64_t ticket, const std::string& path);
  static void prepare(Shared& s, std::uint64_t ticket, const std::string& path, const Movie& movie);
  static void finish(Shared& s, std::uint64_t ticket, MovieFileResult result);
  // Whether the load was cancelled or the source is going.
  static bool stopped(Shared& s, std::uint64_t ticket);
  // Queues an event for the main thread unless its load was cancelled.
  static void deliver(Shared& s, LoadEvent e);

  Log& log_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace media
