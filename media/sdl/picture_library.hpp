#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "media/graphic.hpp"
#include "media/sdl/bitmap.hpp"
#include "media/sdl/raster_frame.hpp"

namespace media {
class ContentPackage;
class Log;
struct Movie;
}  // namespace media

namespace media::sdl {

// The SVG and PNG pictures of the package, each parsed once and then drawn at any scale. The
// bytes come from the movie that shows the picture, read with it on the loader's thread; a
// picture the movie does not carry is read from the package. A picture that is missing, is not
// what its name says, or is larger than PictureLimits draws nothing, and the log names its file
// once (not again when the loader already said why). Only the pictures used most recently stay
// parsed. Nothing here throws.
class PictureLibrary {
 public:
  static constexpr std::size_t kKeep = 96;

  PictureLibrary(const ContentPackage& package, Log& log);
  ~PictureLibrary();
  PictureLibrary(const PictureLibrary&) = delete;
  PictureLibrary& operator=(const PictureLibrary&) = delete;

  // The picture stretched to the image's box (0, 0, width, height), drawn into the frame.
  // `movie` is the one whose clip shows it (null for a clip made by code).
  Bitmap rasterise(const ImageGraphic& image, const Movie* movie, const RasterFrame& frame);
  // The same from the picture's bytes alone, touching no library state and logging nothing, so
  // it may run on any thread (the loader's prepares a screen's pictures). Blank when the bytes
  // are refused or fail to draw: the library then draws the picture and says why.
  static Bitmap rasterise_bytes(const ImageGraphic& image, std::string_view bytes, const RasterFrame& frame);
  // Forgets every decoded picture (the next use reads the file again).
  void clear();
  // Why these bytes would draw nothing as the picture at `path` (not what its name says, over
  // PictureLimits, damaged); empty when they would draw. The content checker asks this, so its
  // verdict is the player's.
  static std::string refusal(const std::string& path, std::string_view bytes);

 private:
  struct Decoded;
  const Decoded* decoded(const std::string& path, const Movie* movie);
  // Parses the bytes as the kind the path's extension names, within PictureLimits; the reason
  // when they are refused, empty when `into` holds the picture.
  static std::string decode(const std::string& path, std::string_view bytes, Decoded& into);
  // Draws a parsed picture into the frame; the library's words when rendering fails.
  static Bitmap draw(const Decoded& picture, const ImageGraphic& image, const RasterFrame& frame, std::string& failure);

  const ContentPackage& package_;
  Log& log_;
  std::map<std::string, std::unique_ptr<Decoded>, std::less<>> pictures_;
  // Paths by last use, oldest first: a long walk through the course keeps only recent pictures.
  std::list<std::string> recent_;
};

}  // namespace media::sdl
