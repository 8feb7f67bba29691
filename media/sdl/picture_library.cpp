#include "media/sdl/picture_library.hpp"

#include <librsvg/rsvg.h>

#include <fstream>
#include <iterator>

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/sdl/cairo_canvas.hpp"

namespace media::sdl {

// One picture as parsed: an SVG document or a PNG surface; neither when it failed.
struct PictureLibrary::Decoded {
  RsvgHandle* svg = nullptr;
  cairo_surface_t* png = nullptr;

  ~Decoded() {
    if (svg) g_object_unref(svg);
    if (png) cairo_surface_destroy(png);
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
  const std::string* bytes;
  std::size_t at = 0;
};
cairo_status_t read_bytes(void* closure, unsigned char* data, unsigned int length) {
  auto* s = static_cast<ByteStream*>(closure);
  if (s->at + length > s->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(s->bytes->data() + s->at, length, data);
  s->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

const PictureLibrary::Decoded* PictureLibrary::decoded(const std::string& path) {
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
  std::ifstream in(package_.file(path), std::ios::binary);
  std::string bytes;
  if (!in) {
    why = "missing";
  } else {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (why.empty() && ends_with_ci(path, ".svg")) {
    GError* error = nullptr;
    d->svg = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (!d->svg) {
      why = error && error->message ? error->message : "not an SVG document";
    }
    if (error) g_error_free(error);
  } else if (why.empty() && ends_with_ci(path, ".png")) {
    ByteStream stream{&bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_bytes, &stream);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      why = cairo_status_to_string(cairo_surface_status(s));
      cairo_surface_destroy(s);
    } else {
      d->png = s;
    }
  } else if (why.empty()) {
    why = "neither an .svg nor a .png file";
  }
  if (!why.empty()) log_.once("picture " + path + " can't be drawn: " + why);
  return pictures_.emplace(path, std::move(d)).first->second.get();
}

Bitmap PictureLibrary::rasterise(const ImageGraphic& image, const RasterFrame& frame) {
  if (frame.empty() || image.width <= 0 || image.height <= 0) return {};
  const Decoded* d = decoded(image.path);
  if (!d->ok()) return {};
  CairoCanvas canvas(frame.width, frame.height);
  if (!canvas.ok()) return {};
  cairo_t* cr = canvas.cr();
  cairo_scale(cr, frame.sx, frame.sy);
  cairo_translate(cr, -frame.box.x, -frame.box.y);
  if (d->svg) {
    // The document fitted into the image's box by its own viewBox rules.
    RsvgRectangle viewport{0, 0, image.width, image.height};
    cairo_save(cr);
    GError* error = nullptr;
    if (!rsvg_handle_render_document(d->svg, cr, &viewport, &error)) {
      log_.once("picture " + image.path + " can't be drawn: " + (error && error->message ? error->message : "render failed"));
    }
    if (error) g_error_free(error);
    cairo_restore(cr);
  } else {
    int w = cairo_image_surface_get_width(d->png), h = cairo_image_surface_get_height(d->png);
    if (w <= 0 || h <= 0) return {};
    cairo_scale(cr, image.width / w, image.height / h);
    cairo_set_source_surface(cr, d->png, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  }
  return canvas.to_bitmap();
}

}  // namespace media::sdl
