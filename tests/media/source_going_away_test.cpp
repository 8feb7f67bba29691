// A movie source going away (the program ending on SIGTERM) never waits for a load inside work
// that can't stop: the worker is left to finish alone, on state of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/threaded_movie_source.hpp"
#include "scratch_package.hpp"

namespace {

// Work on a loaded movie that ignores `stopped`, as drawing a picture does: it goes on until
// the test lets it.
struct StubbornPreparer : media::MoviePreparer {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  bool released = false;
  std::atomic<bool> finished{false};

  void prepare(const media::Movie&, const std::function<bool()>&) override {
    std::unique_lock lock(mutex);
    started = true;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
    finished = true;
  }
};

}  // namespace

TEST(SourceGoingAway, ALoadThatCantStopIsLeftToFinishAlone) {
  scratch::ScratchPackage scratch;
  scratch.write("screen.movie", R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {"Root": {}}})");
  auto preparer = std::make_shared<StubbornPreparer>();
  {
    const auto package = scratch.package();
    media::Log log;
    auto source = std::make_unique<media::ThreadedMovieSource>(package, log);
    source->prepare_with(preparer);
    source->start(1, "screen");
    std::unique_lock lock(preparer->mutex);
    preparer->changed.wait(lock, [&] { return preparer->started; });
    lock.unlock();
    // Were the source to wait for its worker, this would never return: the preparer is let go
    // only below.
    source.reset();
  }
  EXPECT_FALSE(preparer->finished) << "the source went while its worker was still busy";
  {
    std::lock_guard lock(preparer->mutex);
    preparer->released = true;
  }
  preparer->changed.notify_all();
  // The worker finishes on its own; the preparer it holds lives as long as it needs.
  while (!preparer->finished) std::this_thread::yield();
}
