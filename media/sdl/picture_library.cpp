#include "media/sdl/picture_library.hpp"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/package_file.hpp"
#include "media/sdl/cairo_canvas.hpp"
#include "media/sdl/svg_library.hpp"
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
    // A handle was made by the library, which is open from then on.
    if (svg) SvgLibrary::get()->object_unref(svg);
    if (png) cairo_surface_destroy(png);
    svg = nullptr;
    png = nullptr;
  }
  bool ok() const { return svg || png; }
};

// A picture of the library: parsed, or known to draw nothing (said once already).
struct PictureLibrary::Kept {
  Decoded decoded;
  std::size_t hash = 0;           // of the file's bytes: names its remembered drawings
  std::size_t source_bytes = 0;   // of the file; 0 for one that draws nothing
};

PictureLibrary::PictureLibrary(const ContentPackage& package, Log& log) : package_(package), log_(log) {}
PictureLibrary::~PictureLibrary() = default;

void PictureLibrary::clear() {
  pictures_.clear();
  recent_.clear();
  kept_source_bytes_ = 0;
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


using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::size_t hash_of(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

// Names one drawing exactly: the file's contents, the picture's box and the raster's frame.
std::string drawing_key(const std::string& path, std::size_t hash, std::size_t size, const ImageGraphic& image,
                        const RasterFrame& frame) {
  char numbers[256];
  std::snprintf(numbers, sizeof numbers, "|%zx|%zu|%a|%a|%a|%a|%a|%a|%a|%a|%d|%d", hash, size, image.width, image.height,
                frame.sx, frame.sy, frame.box.x, frame.box.y, frame.box.width, frame.box.height, frame.width, frame.height);
  return path + numbers;
}

// The costly drawings remembered for the whole program, shared by every thread that draws
// pictures, oldest let go first beyond the budget; and how long each picture took last.
class CostlyDrawings {
 public:
  // Never destroyed: a loader thread left to finish its picture alone may still come by while
  // the program ends.
  static CostlyDrawings& shared() {
    static auto* drawings = new CostlyDrawings;
    return *drawings;
  }

  std::optional<Bitmap> find(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    order_.splice(order_.end(), order_, it->second);
    return *it->second->second;
  }

  void drawn(const std::string& path, const std::string& key, const Bitmap& bitmap, double ms) {
    const std::size_t bytes = bitmap.pixels.size() * sizeof(std::uint32_t);
    std::lock_guard lock(mutex_);
    // Paths are few; a program that meets very many starts counting afresh.
    if (times_.size() >= kMostTimes) times_.clear();
    times_[path] = ms;
    if (ms < PictureLibrary::kCostlyMs || bitmap.empty() || bytes > PictureLibrary::kCostlyBytes || index_.count(key))
      return;
    order_.emplace_back(key, std::make_shared<const Bitmap>(bitmap));
    index_[key] = std::prev(order_.end());
    bytes_ += bytes;
    while (bytes_ > PictureLibrary::kCostlyBytes) {
      bytes_ -= order_.front().second->pixels.size() * sizeof(std::uint32_t);
      index_.erase(order_.front().first);
      order_.pop_front();
    }
  }

  double time_of(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = times_.find(path);
    return it == times_.end() ? 0 : it->second;
  }

 private:
  static constexpr std::size_t kMostTimes = 4096;
  using Entry = std::pair<std::string, std::shared_ptr<const Bitmap>>;
  std::mutex mutex_;
  std::list<Entry> order_;   // oldest first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::size_t bytes_ = 0;
  std::unordered_map<std::string, double> times_;
};

// A turn to parse an SVG document on a loader thread: documents of at most
// kParsedAtOnceBytes in total are parsed side by side, a bigger one alone.
class ParsingTurn {
 public:
  explicit ParsingTurn(std::size_t bytes) : bytes_(bytes) {
    Turns& t = turns();
    std::unique_lock lock(t.mutex);
    t.free.wait(lock, [&] { return t.parsing == 0 || t.parsing + bytes_ <= PictureLibrary::kParsedAtOnceBytes; });
    t.parsing += bytes_;
  }
  ~ParsingTurn() {
    Turns& t = turns();
    {
      std::lock_guard lock(t.mutex);
      t.parsing -= bytes_;
    }
    t.free.notify_all();
  }
  ParsingTurn(const ParsingTurn&) = delete;
  ParsingTurn& operator=(const ParsingTurn&) = delete;

 private:
  struct Turns {
    std::mutex mutex;
    std::condition_variable free;
    std::size_t parsing = 0;   // bytes of the documents being parsed
  };
  // Never destroyed, as the costly drawings.
  static Turns& turns() {
    static auto* t = new Turns;
    return *t;
  }
  std::size_t bytes_;
};

// A big document's memory goes back to the system once it is let go, not only to the heap.
void return_memory_of(std::size_t source_bytes) {
  if (source_bytes > PictureLibrary::kKeptSourceBytes) malloc_trim(0);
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
    const SvgLibrary* rsvg = SvgLibrary::get(&why);
    if (!rsvg) return why;
    // librsvg's own limits on the document stay on (no RSVG_HANDLE_FLAG_UNLIMITED).
    GError* error = nullptr;
    d.svg = rsvg->handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (!d.svg) why = "it is not an SVG document" + library_says(error);
    if (error) rsvg->error_free(error);
    if (!d.svg) return why;
    double w = 0, h = 0;
    if (rsvg->handle_get_intrinsic_size_in_pixels(d.svg, &w, &h)) why = svg_size_refusal(w, h);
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

double PictureLibrary::drawing_ms(const std::string& path) { return CostlyDrawings::shared().time_of(path); }

std::shared_ptr<const std::string> PictureLibrary::bytes_of(const std::string& path, const Movie* movie,
                                                           std::string& why) const {
  if (movie)
    if (auto it = movie->asset_bytes.find(path); it != movie->asset_bytes.end() && it->second) return it->second;
  const bool named = movie && std::find(movie->assets.begin(), movie->assets.end(), path) != movie->assets.end();
  // The load refused it and said why; it draws nothing, and the disk is not asked again.
  if (named && movie->assets_read) return nullptr;
  // Not carried by the movie: a clip made by code, or a movie read without its assets. One
  // the movie names but could not read was logged by the loader; it stays silent here.
  auto read = read_package_file(package_, path, FileKind::Picture);
  if (read.ok()) return std::make_shared<const std::string>(std::move(*read.bytes));
  if (!named) why = read.error;
  return nullptr;
}

PictureLibrary::Kept* PictureLibrary::find_kept(const std::string& path) {
  auto it = pictures_.find(path);
  if (it == pictures_.end()) return nullptr;
  recent_.remove(path);
  recent_.push_back(path);
  return it->second.get();
}

void PictureLibrary::keep(const std::string& path, std::unique_ptr<Kept> kept) {
  // A document too big to keep beside the others goes as soon as it has been drawn.
  if (kept->source_bytes > kKeptSourceBytes) {
    const std::size_t bytes = kept->source_bytes;
    kept.reset();
    return_memory_of(bytes);
    return;
  }
  while (!recent_.empty() && (pictures_.size() >= kKeep || kept_source_bytes_ + kept->source_bytes > kKeptSourceBytes)) {
    auto oldest = pictures_.find(recent_.front());
    if (oldest != pictures_.end()) {
      kept_source_bytes_ -= oldest->second->source_bytes;
      pictures_.erase(oldest);
    }
    recent_.pop_front();
  }
  kept_source_bytes_ += kept->source_bytes;
  recent_.push_back(path);
  pictures_[path] = std::move(kept);
}

Bitmap PictureLibrary::rasterise(const ImageGraphic& image, const Movie* movie, const RasterFrame& frame) {
  // An image without a path (the reader drops one that leaves the package) shows nothing.
  if (frame.empty() || image.width <= 0 || image.height <= 0 || image.path.empty()) return {};
  const std::string& path = image.path;
  auto draw_kept = [&](const Kept& kept, const std::string& key, Clock::time_point start) {
    std::string failure;
    Bitmap drawn = draw(kept.decoded, image, frame, failure);
    if (!failure.empty()) log_.once("picture " + path + " can't be drawn: " + failure);
    CostlyDrawings::shared().drawn(path, key, drawn, ms_since(start));
    return drawn;
  };
  if (Kept* kept = find_kept(path)) {
    if (!kept->decoded.ok()) return {};
    const std::string key = drawing_key(path, kept->hash, kept->source_bytes, image, frame);
    if (auto remembered = CostlyDrawings::shared().find(key)) return std::move(*remembered);
    return draw_kept(*kept, key, Clock::now());
  }

  std::string why;
  auto bytes = bytes_of(path, movie, why);
  auto kept = std::make_unique<Kept>();
  if (bytes) {
    kept->hash = hash_of(*bytes);
    kept->source_bytes = bytes->size();
    const std::string key = drawing_key(path, kept->hash, kept->source_bytes, image, frame);
    // Drawn before at this size, and costly: not even parsed again.
    if (auto remembered = CostlyDrawings::shared().find(key)) return std::move(*remembered);
    const auto start = Clock::now();
    why = decode(path, *bytes, kept->decoded);
    if (why.empty()) {
      Bitmap drawn = draw_kept(*kept, key, start);
      keep(path, std::move(kept));
      return drawn;
    }
  }
  if (!why.empty()) log_.once("picture " + path + " can't be drawn: " + why);
  kept->decoded.reset();
  kept->source_bytes = 0;
  keep(path, std::move(kept));
  return {};
}

Bitmap PictureLibrary::rasterise_bytes(const ImageGraphic& image, std::string_view bytes, const RasterFrame& frame) {
  if (frame.empty() || image.width <= 0 || image.height <= 0) return {};
  const std::string key = drawing_key(image.path, hash_of(bytes), bytes.size(), image, frame);
  if (auto remembered = CostlyDrawings::shared().find(key)) return std::move(*remembered);
  Bitmap drawn;
  {
    ParsingTurn turn(ends_with_ci(image.path, ".svg") ? bytes.size() : 0);
    const auto start = Clock::now();
    Decoded d;
    if (!decode(image.path, bytes, d).empty()) return {};
    std::string failure;
    drawn = draw(d, image, frame, failure);
    if (!failure.empty()) return {};
    d.reset();
    CostlyDrawings::shared().drawn(image.path, key, drawn, ms_since(start));
  }
  return_memory_of(bytes.size());
  return drawn;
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
    const SvgLibrary* rsvg = SvgLibrary::get();
    GError* error = nullptr;
    if (!rsvg->handle_render_document(d.svg, cr, &viewport, &error)) failure = "rendering it failed" + library_says(error);
    if (error) rsvg->error_free(error);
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
