#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace media {

struct Movie;

// What a load produced, delivered on the main thread in order for each ticket.
struct LoadEvent {
  enum class Kind { Progress, Complete, Failed };
  std::uint64_t ticket = 0;
  Kind kind = Kind::Progress;
  std::uint64_t loaded = 0;
  std::uint64_t total = 0;
  std::shared_ptr<const Movie> movie;   // Complete only
  std::string error;                    // Failed only: "file:line:column: what", "file is missing", "file can't be used: why"
  std::vector<std::string> warnings;    // Complete only: problems that did not stop the movie
};

// Whether someone listens to a load's progress (its slot has a progress handler): only then
// is its completion held back a frame, so that its 100 % is seen before the movie.
using ProgressListened = std::function<bool(std::uint64_t ticket)>;

// Reads and parses movies for loader slots. The real source works on a thread; the test
// source works when the driver pumps it. Either hands its events back through take_events(),
// called once a frame, with at most one progress a load and, for a load whose progress is
// listened to, completion on a later frame than the last progress (both keep them in a
// LoadEventQueue).
class MovieSource {
 public:
  virtual ~MovieSource() = default;
  // `movie_path` is package-relative and without extension; nothing for a path that failed to
  // resolve (the source then reports Failed).
  virtual void start(std::uint64_t ticket, std::string movie_path) = 0;
  virtual void cancel(std::uint64_t ticket) = 0;
  // One frame's worth of events. Without `listened` every load counts as listened to.
  std::vector<LoadEvent> take_events(const ProgressListened& listened = {}) { return take(listened); }
  // Whether loads are still under way (the loop keeps ticking while they are).
  virtual bool busy() const = 0;
  // Called (on any thread) when a load has finished, so a sleeping loop can hand it over at
  // once instead of at its next tick. The function must stay valid while the source lives.
  virtual void on_finished(std::function<void()> wake) { (void)wake; }

 private:
  virtual std::vector<LoadEvent> take(const ProgressListened& listened) = 0;
};

}  // namespace media
