#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

#include "media/graphic.hpp"
#include "media/sdl/bitmap.hpp"
#include "media/sdl/raster_frame.hpp"

namespace media {
class ContentPackage;
class Log;
}  // namespace media

namespace media::sdl {

// The SVG and PNG pictures of the package, each read and parsed once and then drawn at any
// scale. A picture that is missing or can't be decoded draws nothing; the log names its file
// once. Only the pictures used most recently stay parsed.
class PictureLibrary {
 public:
  static constexpr std::size_t kKeep = 96;

  PictureLibrary(const ContentPackage& package, Log& log);
  ~PictureLibrary();
  PictureLibrary(const PictureLibrary&) = delete;
  PictureLibrary& operator=(const PictureLibrary&) = delete;

  // The picture stretched to the image's box (0, 0, width, height), drawn into the frame.
  Bitmap rasterise(const ImageGraphic& image, const RasterFrame& frame);
  // Forgets every decoded picture (the next use reads the file again).
  void clear();

 private:
  struct Decoded;
  const Decoded* decoded(const std::string& path);

  const ContentPackage& package_;
  Log& log_;
  std::map<std::string, std::unique_ptr<Decoded>, std::less<>> pictures_;
  // Paths by last use, oldest first: a long walk through the course keeps only recent pictures.
  std::list<std::string> recent_;
};

}  // namespace media::sdl
