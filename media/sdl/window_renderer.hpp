#pragma once

#include <cstdint>
#include <memory>

namespace media {
class MoviePreparer;
class Stage;
}

namespace media::sdl {

// What draws the stage on the program's window: the compositor on the window surface (the
// default) or the scene renderer through GL.
class WindowRenderer {
 public:
  virtual ~WindowRenderer() = default;
  // Brings the window up to date with the stage; false when nothing had to be presented.
  virtual bool render(const Stage& stage) = 0;
  // The next render draws and presents the whole window (exposed, resized, full screen).
  virtual void damage_all() = 0;
  // What prepares a loaded movie's drawing on the loader's thread, for this renderer to take
  // when the movie first shows; null when the renderer does all of it itself.
  virtual std::shared_ptr<MoviePreparer> movie_preparer() const { return nullptr; }
  // Output pixels presented so far, for the log and the benchmarks.
  std::uint64_t presented_pixels() const { return presented_pixels_; }

 protected:
  std::uint64_t presented_pixels_ = 0;
};

}  // namespace media::sdl
