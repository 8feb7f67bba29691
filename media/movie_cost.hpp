#pragma once

#include <cstdint>
#include <string>

namespace media {

struct Movie;

// What one showing of a movie asks of a screen, counted from its library before any clip is
// built, and the most a screen may be asked for. Each figure is the most the movie's root holds
// at one time: a symbol's instance holds, on each of its frames, the placements that span that
// frame, each nested symbol at the most it holds on any of its own frames. A symbol that no
// placement holds (one that code creates by name, such as `Main` or `Good`) counts as one more
// instance beside the root.
struct MovieCost {
  // A movie above any of these is refused as a whole when it is loaded (load_movie_file, the
  // web's movie source), on the loader's side, before a clip of it is built; the reasons for
  // each number are in docs/content-format.md, "Cost".
  static constexpr std::uint64_t kMaxClips = 20000;
  static constexpr std::uint64_t kMaxShapes = 2000;
  static constexpr std::uint64_t kMaxPictureBytes = std::uint64_t{32} << 20;

  std::uint64_t clips = 0;           // the root's own, every nested symbol's and every leaf graphic's
  std::uint64_t shapes = 0;          // shapes and text fields: each drawn into a raster of its own
  std::uint64_t picture_bytes = 0;   // pictures' pixels at their declared size, stage scale 1, 4 bytes a pixel

  static MovieCost of(const Movie& movie);
  // Why a movie of this cost is refused, naming the figure and the limit ("too much for one
  // screen: it would build 100001 clips at once, more than the 20000 a screen may hold");
  // empty when it fits. The content checker prints the same words.
  std::string refusal() const;
  // The load error of a movie too costly for a screen ("many.movie: too much for one screen:
  // ..."), empty when it fits: the one check every movie source makes on a movie it has read.
  static std::string load_error(const Movie& movie, const std::string& file_name);
};

}  // namespace media
