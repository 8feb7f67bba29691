#include "media/sdl/picture_preparer.hpp"

#include <cmath>
#include <future>
#include <set>
#include <system_error>
#include <variant>

#include "media/movie.hpp"
#include "media/compose/graphic_key.hpp"
#include "media/sdl/picture_library.hpp"
#include "media/compose/raster_cache.hpp"

namespace media::sdl {

namespace {

// Symbols nest no deeper than this in any course; a symbol that holds itself ends here.
constexpr int kDeepest = 16;

template <typename Graphic, typename Shown>
void collect(const Movie& movie, const Symbol& symbol, double sx, double sy, int depth, std::vector<Shown>& out) {
  if (depth > kDeepest) return;
  for (const Placement& p : symbol.placements) {
    if (!p.visible || p.first != 1 || out.size() >= PicturePreparer::kMostPictures) continue;
    // The scale at its first frame: a key there overrides the placement's own.
    double px = p.scale_x, py = p.scale_y;
    for (const Keyframe& k : p.keys)
      if (k.frame == p.first) {
        if (k.scale_x) px = *k.scale_x;
        if (k.scale_y) py = *k.scale_y;
      }
    const double x = std::abs(sx * px), y = std::abs(sy * py);
    if (x == 0 || y == 0 || !std::isfinite(x) || !std::isfinite(y)) continue;
    if (p.graphic) {
      if (const auto* graphic = std::get_if<Graphic>(p.graphic.get())) out.push_back({graphic, x, y});
    } else if (const Symbol* inner = movie.symbol(p.symbol)) {
      collect<Graphic>(movie, *inner, x, y, depth + 1, out);
    }
  }
}

}  // namespace

std::vector<PicturePreparer::Shown> PicturePreparer::pictures_shown(const Movie& movie) {
  std::vector<Shown> out;
  if (const Symbol* root = movie.symbol(movie.root)) collect<ImageGraphic>(movie, *root, 1, 1, 0, out);
  return out;
}

std::vector<PicturePreparer::TextShown> PicturePreparer::texts_shown(const Movie& movie) {
  std::vector<TextShown> out;
  if (const Symbol* root = movie.symbol(movie.root)) collect<TextGraphic>(movie, *root, 1, 1, 0, out);
  return out;
}

void PicturePreparer::prepare(const Movie& movie, const std::function<bool()>& stopped) {
  const double scale = store_->scale();
  if (scale <= 0) return;
  struct Job {
    RasterCache::Plan plan;
    const ImageGraphic* image;
    std::shared_ptr<const std::string> bytes;
  };
  std::vector<Job> jobs;
  std::set<std::string> planned;
  for (const Shown& s : pictures_shown(movie)) {
    auto bytes = movie.asset_bytes.find(s.image->path);
    if (bytes == movie.asset_bytes.end() || !bytes->second) continue;
    const double sx = s.sx * scale, sy = s.sy * scale;
    RasterCache::Plan plan = RasterCache::plan({content_key(*s.image, {}), sx, sy, sx, sy, Tint{}});
    // Clips showing one picture at one scale share a raster.
    if (!planned.insert(plan.variant + "|" + std::to_string(plan.step_x) + "," + std::to_string(plan.step_y)).second)
      continue;
    jobs.push_back({std::move(plan), s.image, bytes->second});
  }
  if (jobs.empty()) return;
  const std::uint64_t batch = store_->begin_batch();
  auto run = [&](std::size_t from, std::size_t every) {
    for (std::size_t j = from; j < jobs.size() && !stopped(); j += every) {
      const Job& job = jobs[j];
      Bitmap pixels;
      auto raster = build_composite_raster(job.plan, [&](double rx, double ry) {
        Raster r;
        r.frame = RasterFrame::of(Rect{0, 0, job.image->width, job.image->height}, rx, ry);
        r.bitmap = PictureLibrary::rasterise_bytes(*job.image, *job.bytes, r.frame);
        return r;
      });
      // A picture that drew nothing may be refused or broken: the compositor draws it and says why.
      if (raster->image()) store_->put(batch, job.plan.variant, std::move(raster), scale);
    }
  };
  // A poster of many pictures is shared with a few helpers, each taking every n-th picture.
  const std::size_t helpers = jobs.size() < 4 ? 0 : std::min(kHelpers, jobs.size() / 2);
  const std::size_t every = helpers + 1;
  std::vector<std::future<void>> running;
  for (std::size_t h = 1; h <= helpers; ++h) {
    try {
      running.push_back(std::async(std::launch::async, run, h, every));
    } catch (const std::system_error&) {
      run(h, every);   // no thread to be had: done here instead
    }
  }
  run(0, every);
  for (auto& r : running) r.get();
}

}  // namespace media::sdl
