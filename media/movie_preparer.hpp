#pragma once

#include <functional>

namespace media {

struct Movie;

// Work on a movie just read, done on the loader's thread before the main thread is handed the
// movie, so that its first frame finds it done: the window's side rasterises the movie's
// pictures there.
class MoviePreparer {
 public:
  virtual ~MoviePreparer() = default;
  // Runs on the loader's thread and must not throw. `stopped` turns true once the load is
  // cancelled or the source is going away: the work then ends early.
  virtual void prepare(const Movie& movie, const std::function<bool()>& stopped) = 0;
};

}  // namespace media
