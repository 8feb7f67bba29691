#include "media/sdl/picture_library.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/package_file.hpp"
#include "media/sdl/cairo_canvas.hpp"
#include "media/compose/picture_limits.hpp"

namespace media::sdl {

// One picture as parsed: an SVG document or a PNG surface; neither when it failed.
struct PictureLibrary::Decoded {
  RsvgHandle* svg = nullptr;
  cairo_surface_t* png = nullptr;

  Decoded() = default;
  Decoded(const Decoded&) = delete;
  Decoded& operator=(const Decoded&) = delete;
  ~Decoded() { reset(); }
  void reset() {
    if (svg) g_object_unref(svg);
    if (png) cairo_surface_destroy(png);
    svg = nullptr;
    png = nullptr;
  }
  bool ok() const { return svg || png; }
};

PictureLibrary::PictureLibrary(const ContentPackage& package, Log& log) : package_(package), log_(log) {}
PictureLibrary::~PictureLibrary() = default;

void PictureLibrary::clear() {
  pictures_.clear();
  recent_.clear();
}

namespace {

bool ends_with_ci(const std::string& s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = s[s.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// PNG bytes as a cairo surface, or null. cairo's own reader takes a stream function.
struct ByteStream {
  std::string_view bytes;
  std::size_t at = 0;
};
cairo_status_t read_bytes(void* closure, unsigned char* data, unsigned int length) {
  auto* s = static_cast<ByteStream*>(closure);
  if (length > s->bytes.size() - s->at) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(s->bytes.data() + s->at, length, data);
  s->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// " (what the library said)", on one line; empty when it said nothing.
std::string library_says(const GError* error) {
  if (!error || !error->message) return {};
  std::string text = error->message;
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text.empty() ? text : " (" + text + ")";
}

}  // namespace

std::string PictureLibrary::refusal(const std::string& path, std::string_view bytes) {
  Decoded d;
  return decode(path, bytes, d);
}

std::string PictureLibrary::decode(const std::string& path, std::string_view bytes, Decoded& d) {
  std::string why;
  if (bytes.empty()) {
    why = "it is empty";
  } else if (ends_with_ci(path, ".svg")) {
    // librsvg's own limits on the document stay on (no RSVG_HANDLE_FLAG_UNLIMITED).
    GError* error = nullptr;
    d.svg = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (!d.svg) why = "it is not an SVG document" + library_says(error);
    if (error) g_error_free(error);
    if (!d.svg) return why;
    double w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(d.svg, &w, &h)) why = svg_size_refusal(w, h);
  } else if (ends_with_ci(path, ".png")) {
    why = png_refusal(bytes);
    if (!why.empty()) return why;
    ByteStream stream{bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_bytes, &stream);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      why = std::string("it is damaged or cut short (") + cairo_status_to_string(cairo_surface_status(s)) + ")";
      cairo_surface_destroy(s);
      return why;
    }
    d.png = s;
  } else {
    why = "it is neither an .svg nor a .png file";
  }
  if (!why.empty()) d.reset();
  return why;
}

const PictureLibrary::Decoded* PictureLibrary::decoded(const std::string& path, const Movie* movie) {
  // An image without a path (the reader drops one that leaves the package) shows nothing.
  static const Decoded nothing;
  if (path.empty()) return &nothing;
  if (auto it = pictures_.find(path); it != pictures_.end()) {
    recent_.remove(path);
    recent_.push_back(path);
    return it->second.get();
  }
  while (pictures_.size() >= kKeep && !recent_.empty()) {
    pictures_.erase(recent_.front());
    recent_.pop_front();
  }
  recent_.push_back(path);
  auto d = std::make_unique<Decoded>();
  std::string why;
  std::shared_ptr<const std::string> carried;
  if (movie)
    if (auto it = movie->asset_bytes.find(path); it != movie->asset_bytes.end()) carried = it->second;
  const bool named = movie && std::find(movie->assets.begin(), movie->assets.end(), path) != movie->assets.end();
  if (carried) {
    why = decode(path, *carried, *d);
  } else if (named && movie->assets_read) {
    // The load refused it and said why; it draws nothing, and the disk is not asked again.
  } else {
    // Not carried by the movie: a clip made by code, or a movie read without its assets. One
    // the movie names but could not read was logged by the loader; it stays silent here.
    auto read = read_package_file(package_, path, FileKind::Picture);
    if (read.ok()) {
      why = decode(path, *read.bytes, *d);
    } else if (!named) {
      why = read.error;
    }
  }
  if (!why.empty()) log_.once("picture " + path + " can't be drawn: " + why);
  return pictures_.emplace(path, std::move(d)).first->second.get();
}

Bitmap PictureLibrary::rasterise(const ImageGraphic& image, const Movie* movie, const RasterFrame& frame) {
  if (frame.empty() || image.width <= 0 || image.height <= 0) return {};
  const Decoded* d = decoded(image.path, movie);
  if (!d->ok()) return {};
  std::string failure;
  Bitmap drawn = draw(*d, image, frame, failure);
  if (!failure.empty()) log_.once("picture " + image.path + " can't be drawn: " + failure);
  return drawn;
}

Bitmap PictureLibrary::rasterise_bytes(const ImageGraphic& image, std::string_view bytes, const RasterFrame& frame) {
  if (frame.empty() || image.width <= 0 || image.height <= 0) return {};
  Decoded d;
  if (!decode(image.path, bytes, d).empty()) return {};
  std::string failure;
  Bitmap drawn = draw(d, image, frame, failure);
  return failure.empty() ? drawn : Bitmap{};
}

Bitmap PictureLibrary::draw(const Decoded& d, const ImageGraphic& image, const RasterFrame& frame, std::string& failure) {
  CairoCanvas canvas(frame.width, frame.height);
  if (!canvas.ok()) return {};
  cairo_t* cr = canvas.cr();
  cairo_scale(cr, frame.sx, frame.sy);
  cairo_translate(cr, -frame.box.x, -frame.box.y);
  if (d.svg) {
    // The document fitted into the image's box by its own viewBox rules.
    RsvgRectangle viewport{0, 0, image.width, image.height};
    cairo_save(cr);
    GError* error = nullptr;
    if (!rsvg_handle_render_document(d.svg, cr, &viewport, &error)) failure = "rendering it failed" + library_says(error);
    if (error) g_error_free(error);
    cairo_restore(cr);
  } else {
    int w = cairo_image_surface_get_width(d.png), h = cairo_image_surface_get_height(d.png);
    if (w <= 0 || h <= 0) return {};
    cairo_scale(cr, image.width / w, image.height / h);
    cairo_set_source_surface(cr, d.png, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  }
  return canvas.to_bitmap();
}

}  // namespace media::sdl
