/*
 * Turns a text field into a bitmap with SDL2_ttf. The constructor loads the library and settles
 * the font files; if it fails, regular_ stays empty and later calls draw no text. rasterise() has
 * render() draw the wrapped text on an SDL surface, using a font from the cache behind font(),
 * then sizes the frame and copies the pixels in. Drawing changes the cache without a lock, so
 * calls on one object must not overlap.
 */
#include "media/sdl/text_rasteriser.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "media/log.hpp"
#include "media/sdl/font_lookup.hpp"
#include "media/sdl/ttf_library.hpp"

namespace media::sdl {

namespace {

constexpr std::size_t kMaxOpenFonts = 12;


}  // namespace

struct TextRasteriser::Rendered {
  SDL_Surface* surface = nullptr;   // ARGB8888, straight alpha
  ~Rendered() {
    if (surface) SDL_FreeSurface(surface);
  }
};

TextRasteriser::TextRasteriser(const std::filesystem::path& package_root, Log& log) : log_(log) {
  std::string why;
  ttf_ = TtfLibrary::get(&why);
  if (!ttf_) {
    log_.once("text can't be drawn: " + why);
    return;
  }
  // SDL2_ttf counts its starts, so every rasteriser starts and stops it once.
  if (ttf_->init() != 0) {
    log_.once(std::string("text can't be drawn: SDL2_ttf failed to start: ") + SDL_GetError());
    return;
  }
  // Set only after a successful start, so the destructor's quit() matches exactly one init().
  ttf_started_ = true;
  // A font shipped in the package wins: the author chose it.
  std::error_code ec;
  const auto shipped = package_root / "fonts";
  if (std::filesystem::exists(shipped / "Andika-Regular.ttf", ec)) {
    regular_ = (shipped / "Andika-Regular.ttf").string();
    // With no bold file beside the shipped regular one, bold_ stays empty and is imitated from
    // that regular font below; fontconfig is not asked.
    if (std::filesystem::exists(shipped / "Andika-Bold.ttf", ec)) bold_ = (shipped / "Andika-Bold.ttf").string();
  } else {
    const AndikaFiles found = find_andika();
    regular_ = found.regular;
    bold_ = found.bold;
  }
  if (regular_.empty()) {
    log_.once("text can't be drawn: the Andika font was found neither in " + shipped.string() +
              " nor through fontconfig (package fonts-sil-andika)");
  }
  if (bold_.empty()) {
    bold_ = regular_;
    bold_is_synthetic_ = true;
  }
}

TextRasteriser::~TextRasteriser() {
  // Fonts must be closed before SDL2_ttf is stopped. When the library didn't load, ttf_ is null
  // but the list is empty, so the loop never uses it.
  for (auto& f : fonts_) ttf_->close_font(f.font);
  fonts_.clear();
  if (ttf_started_) ttf_->quit();
}

TTF_Font* TextRasteriser::font(int pixels, bool bold) {
  for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
    if (it->pixels == pixels && it->bold == bold) {
      // Moves the entry to the front without copying it, which keeps the least recently used font
      // at the back for eviction.
      fonts_.splice(fonts_.begin(), fonts_, it);
      return it->font;
    }
  }
  const std::string& file = bold ? bold_ : regular_;
  TTF_Font* f = ttf_->open_font(file.c_str(), pixels);
  if (!f) {
    log_.once("text can't be drawn: font " + file + " doesn't open: " + SDL_GetError());
    return nullptr;
  }
  // The imitated bold has its own handle, cached under bold = true, so the style never reaches the
  // regular font of the same size.
  if (bold && bold_is_synthetic_) ttf_->set_font_style(f, TTF_STYLE_BOLD);
  fonts_.push_front({pixels, bold, f});
  // The 13th font pushes out the one at the back, never the new one at the front. A returned
  // pointer therefore holds only until a later call evicts it.
  if (fonts_.size() > kMaxOpenFonts) {
    ttf_->close_font(fonts_.back().font);
    fonts_.pop_back();
  }
  return f;
}

TextRasteriser::Rendered TextRasteriser::render(const TextGraphic& field, const std::string& text, double sx,
                                                double sy) {
  Rendered out;
  // An empty regular_ also covers a library that is null or didn't start, so ttf_ is not touched
  // below. Writing !(sx > 0) rejects NaN as well as zero and negative scales.
  if (regular_.empty() || text.empty() || !(sx > 0) || !(sy > 0)) return out;
  // Only sy sets the glyph size: size 24 at sy 1.5 opens 36 pixels, while size 12 at sy 0.04
  // rounds to 0 and draws nothing.
  int pixels = static_cast<int>(std::lround(field.size * sy));
  if (pixels < 1) return out;
  pixels = std::min(pixels, 1000);
  TTF_Font* f = font(pixels, field.bold);
  if (!f) return out;
  // Fields with different alignments share a cached font, so the alignment is set again before
  // each drawing.
  switch (field.align) {
    case TextGraphic::Align::Left: ttf_->set_font_wrapped_align(f, TTF_WRAPPED_ALIGN_LEFT); break;
    case TextGraphic::Align::Center: ttf_->set_font_wrapped_align(f, TTF_WRAPPED_ALIGN_CENTER); break;
    case TextGraphic::Align::Right: ttf_->set_font_wrapped_align(f, TTF_WRAPPED_ALIGN_RIGHT); break;
  }
  SDL_Color colour{field.color.r, field.color.g, field.color.b, field.color.a};
  // Lines break at the box's width; a single word wider than the box stays whole.
  // Clamped first: a huge box (or scale) must not overflow the pixel count.
  auto wrap = static_cast<Uint32>(std::clamp(std::floor(field.width * sx), 1.0, 16384.0));
  SDL_Surface* s = ttf_->render_utf8_blended_wrapped(f, text.c_str(), colour, wrap);
  if (!s) return out;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    s = converted;
  }
  out.surface = s;
  return out;
}

namespace {
// Where the text's top left corner lies in the field, in pixels, for a text of tw x th.
std::pair<double, double> text_origin(const TextGraphic& field, double sx, double sy, int tw, int th) {
  // A field of 200 x 50 at scale 2 is 400 x 100 pixels, so a centred text of 300 x 40 starts at
  // (50, 30). One 500 wide starts at x = -50, and rasterise() grows the box to the left for it.
  double bw = field.width * sx, bh = field.height * sy;
  double x = 0;
  if (field.align == TextGraphic::Align::Center) x = (bw - tw) / 2;
  if (field.align == TextGraphic::Align::Right) x = bw - tw;
  return {std::round(x), std::round((bh - th) / 2)};
}
}  // namespace

Raster TextRasteriser::rasterise(const TextGraphic& field, const std::string& text, double sx, double sy) {
  Raster out;
  Rect box{0, 0, std::max(0.0, field.width), std::max(0.0, field.height)};
  Rendered r = render(field, text, sx, sy);
  double tx = 0, ty = 0;
  if (r.surface) {
    std::tie(tx, ty) = text_origin(field, sx, sy, r.surface->w, r.surface->h);
    // Back to field units, as the box is in those. A surface exists only when both scales are
    // above zero, so the divisions hold.
    box = box.united(Rect{tx / sx, ty / sy, r.surface->w / sx, r.surface->h / sy});
  }
  out.frame = RasterFrame::of(box, sx, sy);
  const RasterFrame& frame = out.frame;
  if (frame.empty()) return out;
  Bitmap& bitmap = out.bitmap;
  bitmap.width = frame.width;
  bitmap.height = frame.height;
  bitmap.pixels.assign(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height), 0);
  // A field without visible text still yields its frame, filled with transparent pixels.
  if (!r.surface) return out;
  // A capped frame draws at a lower scale than asked: place the text by the frame's own scale.
  const int ox = static_cast<int>(std::lround((tx / sx - frame.box.x) * frame.sx));
  const int oy = static_cast<int>(std::lround((ty / sy - frame.box.y) * frame.sy));
  SDL_LockSurface(r.surface);
  for (int y = 0; y < r.surface->h; ++y) {
    int dy = y + oy;
    // Rounding the offset can push an edge row or column outside the bitmap, so each is checked
    // before it is written.
    if (dy < 0 || dy >= bitmap.height) continue;
    // The pitch is in bytes and may exceed four times the width, so rows are stepped as bytes.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(r.surface->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * r.surface->pitch);
    for (int x = 0; x < r.surface->w; ++x) {
      int dx = x + ox;
      if (dx < 0 || dx >= bitmap.width) continue;
      bitmap.pixels[static_cast<std::size_t>(dy) * static_cast<std::size_t>(bitmap.width) + static_cast<std::size_t>(dx)] = row[x];
    }
  }
  SDL_UnlockSurface(r.surface);
  return out;
}

}  // namespace media::sdl
