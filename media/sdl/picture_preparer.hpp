#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "media/graphic.hpp"
#include "media/movie_preparer.hpp"
#include "media/sdl/prepared_rasters.hpp"

namespace media {
struct Symbol;
}

namespace media::sdl {

// Rasterises a movie's pictures on the loader's thread, at the scale its first frame shows them
// on the output: the window's scale times the scales of the placements that hold each picture,
// from the root symbol down (a slot that shows the movie at scale 1, as screens are). The
// rasters wait in the store for the compositor. A picture shown at another scale, one hidden at
// first, or one whose bytes the movie does not carry is left to the compositor, which draws it
// on the main thread as before; so is one that fails to draw, which it then names in the log.
class PicturePreparer : public MoviePreparer {
 public:
  // Pictures of one movie prepared at most.
  static constexpr std::size_t kMostPictures = 256;
  // Helper threads beside the loader's for a movie of many pictures.
  static constexpr std::size_t kHelpers = 3;

  explicit PicturePreparer(std::shared_ptr<PreparedRasters> store) : store_(std::move(store)) {}

  void prepare(const Movie& movie, const std::function<bool()>& stopped) override;

  // A picture of the movie and the scale its first frame shows it at, relative to the stage.
  struct Shown {
    const ImageGraphic* image;
    double sx, sy;
  };
  // Every picture shown on the first frames of the movie's symbols, from the root down.
  static std::vector<Shown> pictures_shown(const Movie& movie);
  // The same of its text fields, as authored (code may give a field other words).
  struct TextShown {
    const TextGraphic* text;
    double sx, sy;
  };
  static std::vector<TextShown> texts_shown(const Movie& movie);

 private:
  std::shared_ptr<PreparedRasters> store_;
};

}  // namespace media::sdl
