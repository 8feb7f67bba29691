#pragma once

#include <cstddef>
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

// The SVG and PNG pictures of the package, parsed and then drawn at any scale. The bytes come
// from the movie that shows the picture, read with it on the loader's thread; a picture the
// movie does not carry is read from the package. A picture that is missing, is not what its
// name says, or is larger than PictureLimits draws nothing, and the log names its file once
// (not again when the loader already said why). Nothing here throws.
//
// What a screen's pictures hold is bounded: only the pictures used most recently stay parsed,
// within kKeep of them and kKeptSourceBytes of their files (a parsed document holds many times
// its file's size), so a big document is let go as soon as it is drawn. A drawing that was
// costly (kCostlyMs or more, an SVG full of filters or shapes) is remembered, within
// kCostlyBytes, for whoever asks for the same picture at the same size again, on any thread:
// such a picture is drawn at most once per size while it is remembered.
class PictureLibrary {
 public:
  static constexpr std::size_t kKeep = 96;
  static constexpr std::size_t kKeptSourceBytes = std::size_t{1} << 20;
  static constexpr double kCostlyMs = 20;
  static constexpr std::size_t kCostlyBytes = std::size_t{16} << 20;
  // SVG documents parsed at once by rasterise_bytes() on the loader's threads, in bytes of
  // their files: a bigger one is parsed alone. Bounds the memory several threads parsing big
  // documents side by side would take.
  static constexpr std::size_t kParsedAtOnceBytes = std::size_t{2} << 20;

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
  // Forgets every parsed picture (the next use reads the file again).
  void clear();
  // Why these bytes would draw nothing as the picture at `path` (not what its name says, over
  // PictureLimits, damaged); empty when they would draw. The content checker asks this, so its
  // verdict is the player's.
  static std::string refusal(const std::string& path, std::string_view bytes);
  // How long the picture at `path` took to draw the last time anyone drew it (parsing
  // included), in milliseconds; 0 when nobody has. Any thread.
  static double drawing_ms(const std::string& path);

  // Parsed pictures kept now, and the bytes of their files, for tests.
  std::size_t kept() const { return pictures_.size(); }
  std::size_t kept_source_bytes() const { return kept_source_bytes_; }

 private:
  struct Decoded;
  struct Kept;
  // The bytes of the picture as the movie carries them or the package holds them; null when
  // there are none (`why` then says why, or is empty when the loader has said so already).
  std::shared_ptr<const std::string> bytes_of(const std::string& path, const Movie* movie, std::string& why) const;
  // The parsed picture kept for the path, moved to the most recent end; null when none is.
  Kept* find_kept(const std::string& path);
  // Keeps a parsed picture, letting the oldest go beyond kKeep or kKeptSourceBytes.
  void keep(const std::string& path, std::unique_ptr<Kept> kept);
  // Parses the bytes as the kind the path's extension names, within PictureLimits; the reason
  // when they are refused, empty when `into` holds the picture.
  static std::string decode(const std::string& path, std::string_view bytes, Decoded& into);
  // Draws a parsed picture into the frame; the library's words when rendering fails.
  static Bitmap draw(const Decoded& picture, const ImageGraphic& image, const RasterFrame& frame, std::string& failure);

  const ContentPackage& package_;
  Log& log_;
  std::map<std::string, std::unique_ptr<Kept>, std::less<>> pictures_;
  // Paths by last use, oldest first: a long walk through the course keeps only recent pictures.
  std::list<std::string> recent_;
  std::size_t kept_source_bytes_ = 0;
};

}  // namespace media::sdl
