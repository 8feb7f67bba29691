#pragma once

#include <filesystem>
#include <list>
#include <string>
#include <utility>

#include "media/graphic.hpp"
#include "media/sdl/raster_frame.hpp"

typedef struct _TTF_Font TTF_Font;

namespace media {
class Log;
}

namespace media::sdl {

struct TtfLibrary;

// Text fields in the Andika font through SDL2_ttf. The font file is found through fontconfig,
// or in the package's "fonts/" folder; without either, text draws nothing and the log says so
// once. Fonts are opened per pixel size and kept for a while, so a text that grows in a tween
// does not reopen the file on every frame.
class TextRasteriser {
 public:
  TextRasteriser(const std::filesystem::path& package_root, Log& log);
  ~TextRasteriser();
  TextRasteriser(const TextRasteriser&) = delete;
  TextRasteriser& operator=(const TextRasteriser&) = delete;

  // The text at a pixel scale. The frame covers the field's box, grown where the text
  // overflows it (text is never cut off).
  Raster rasterise(const TextGraphic& field, const std::string& text, double sx, double sy);
  bool has_font() const { return !regular_.empty(); }

 private:
  TTF_Font* font(int pixels, bool bold);
  // The text drawn in its colour, lines wrapped at the box width; null when nothing shows.
  struct Rendered;
  Rendered render(const TextGraphic& field, const std::string& text, double sx, double sy);

  Log& log_;
  std::string regular_, bold_;
  bool bold_is_synthetic_ = false;
  struct OpenFont {
    int pixels;
    bool bold;
    TTF_Font* font;
  };
  std::list<OpenFont> fonts_;   // most recently used first
  const TtfLibrary* ttf_ = nullptr;   // null when SDL_ttf can't be loaded: no text is drawn
  bool ttf_started_ = false;
};

}  // namespace media::sdl
