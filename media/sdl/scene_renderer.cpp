#include "media/sdl/scene_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <type_traits>
#include <variant>

#include "media/clip.hpp"
#include "media/content_package.hpp"
#include "media/drawing.hpp"
#include "media/log.hpp"
#include "media/stage.hpp"
#include "media/tween_engine.hpp"
#include "media/sdl/cairo_canvas.hpp"
#include "media/compose/graphic_key.hpp"
#include "media/sdl/shape_rasteriser.hpp"

namespace media::sdl {

namespace {

// Textures not drawn for this many frames go; so do the others once the cache is this big. A
// full 1080p screen of pictures takes about 8 MiB, so the budget holds a few screens.
constexpr std::uint64_t kIdleFrames = 240;
constexpr std::size_t kBudgetBytes = std::size_t{32} << 20;

bool overlaps(const SDL_FRect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.x + a.w && a.y < b.bottom() && b.y < a.y + a.h;
}

bool same_scale(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b)); }

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const ContentPackage& package, Log& log)
    : renderer_(renderer), pictures_(package, log), text_(package.root(), log), log_(log) {}

SceneRenderer::~SceneRenderer() {
  for (auto& [key, e] : cache_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

void SceneRenderer::draw(const Stage& stage, const Viewport& viewport) {
  // The last resort: whatever a library throws stops this frame's drawing, not the program.
  // The next frame draws again; the log says it once.
  try {
    draw_stage(stage, viewport);
  } catch (const std::exception& e) {
    abandon_frame(e.what());
  } catch (...) {
    abandon_frame("an unknown error");
  }
}

void SceneRenderer::abandon_frame(const std::string& why) {
  items_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  log_.once("the screen can't be drawn in full: " + why);
}

void SceneRenderer::draw_stage(const Stage& stage, const Viewport& viewport) {
  ++frame_;
  bases_used_.clear();
  const Color bg = stage.settings().background;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);

  // Content outside the stage's rectangle is not shown: the bars stay clean.
  clip_rect_ = viewport.stage_rect();
  SDL_Rect r{static_cast<int>(std::floor(clip_rect_.x)), static_cast<int>(std::floor(clip_rect_.y)),
             static_cast<int>(std::ceil(clip_rect_.width)), static_cast<int>(std::ceil(clip_rect_.height))};
  SDL_RenderSetClipRect(renderer_, &r);
  items_.clear();
  const Clip& root = stage.root();
  tweens_ = stage.tweens().active() ? &stage.tweens() : nullptr;
  draw_clip(root, viewport.stage_to_output(), viewport.scale, viewport.scale, 1.0, Tint{});
  flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
  evict();
}

void SceneRenderer::flush() {
  std::size_t first = 0;
  for (std::size_t i = items_.size(); i-- > 0;) {
    const Item& it = items_[i];
    if (it.opaque && it.x <= clip_rect_.x && it.y <= clip_rect_.y && it.x + it.w >= clip_rect_.right() &&
        it.y + it.h >= clip_rect_.bottom()) {
      first = i;
      break;
    }
  }
  for (std::size_t i = first; i < items_.size(); ++i) {
    const Item& it = items_[i];
    SDL_FRect dst{it.x, it.y, it.w, it.h};
    if (it.texture) {
      SDL_SetTextureColorMod(it.texture, it.r, it.g, it.b);
      SDL_SetTextureAlphaMod(it.texture, it.a);
      SDL_SetTextureBlendMode(it.texture, it.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_RenderCopyExF(renderer_, it.texture, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(it.flip));
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, it.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, it.r, it.g, it.b, it.a);
      SDL_RenderFillRectF(renderer_, &dst);
    }
  }
  items_.clear();
}

void SceneRenderer::draw_clip(const Clip& clip, const Transform& outer, double end_sx, double end_sy, double alpha,
                              const Tint& outer_tint) {
  if (!clip.visible()) return;
  alpha *= std::clamp(clip.alpha(), 0.0, 1.0);
  if (alpha <= 0) return;
  const Transform t = outer.then_inner(clip.local_transform());
  if (t.sx == 0 || t.sy == 0 || !std::isfinite(t.sx) || !std::isfinite(t.sy)) return;
  const auto [scale_x, scale_y] = tweens_ ? tweens_->end_scale(clip) : std::pair{clip.scale_x(), clip.scale_y()};
  const double ex = end_sx * scale_x, ey = end_sy * scale_y;
  const bool still = same_scale(std::abs(ex), std::abs(t.sx)) && same_scale(std::abs(ey), std::abs(t.sy));
  const Tint tint = clip.brightness() != 0 ? Tint::of_brightness(clip.brightness()).inside(outer_tint) : outer_tint;
  if (clip.graphic()) draw_graphic(clip, t, still, alpha, tint);
  if (const Drawing* d = clip.drawing_if_any(); d && !d->segments().empty()) draw_lines(*d, t, still, alpha, tint);
  for (const auto& child : clip.children()) draw_clip(*child, t, ex, ey, alpha, tint);
}

template <class Rasterise>
const SceneRenderer::Entry& SceneRenderer::texture_for(const std::string& base, double sx, double sy,
                                                       const Tint& tint, bool still, Rasterise&& rasterise) {
  const int kx = scale_step(sx), ky = scale_step(sy);
  std::string key = base;
  key += '|';
  key += std::to_string(kx);
  key += ',';
  key += std::to_string(ky);
  if (!tint.darkens_only()) {
    // Lightening can't be done by colour modulation; such pixels are baked with their tint.
    key += "|t";
    key += std::to_string(std::lround(tint.mul * 255));
    key += ',';
    key += std::to_string(std::lround(tint.add * 255));
  }
  bases_used_.insert(base);
  auto it = cache_.find(key);
  if (it != cache_.end() && still && !it->second.made_still) {
    // Made while a tween passed through this step, at a scale a little off: a clip at rest
    // drawn from it would be resampled (its edges a pixel off) or drawn a little small. Made
    // again once, at the exact scale; a texture made for a clip at rest serves the others.
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    cached_bytes_ -= it->second.bytes;
    cache_.erase(it);
    it = cache_.end();
  }
  if (it == cache_.end()) {
    Entry e;
    e.base = base;
    e.made_still = still;
    // At the exact scale: a still picture then lands on whole pixels at its own size.
    Raster raster = rasterise(sx, sy);
    e.frame = raster.frame;
    Bitmap& b = raster.bitmap;
    // SDL's renderers blend straight alpha.
    if (b.premultiplied) {
      for (auto& p : b.pixels) p = unpremultiply(p);
      b.premultiplied = false;
    }
    const bool blank = b.empty() || std::all_of(b.pixels.begin(), b.pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0; });
    if (!blank) {
      if (!tint.darkens_only())
        for (auto& p : b.pixels) p = tint.apply(p);
      e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, b.width, b.height);
      if (e.texture) {
        SDL_UpdateTexture(e.texture, nullptr, b.pixels.data(), b.width * 4);
        e.opaque = std::all_of(b.pixels.begin(), b.pixels.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        e.bytes = b.pixels.size() * 4;
        cached_bytes_ += e.bytes;
      } else {
        log_.once(std::string("a texture of ") + std::to_string(b.width) + "x" + std::to_string(b.height) +
                  " can't be made: " + SDL_GetError());
      }
    }
    it = cache_.emplace(std::move(key), std::move(e)).first;
  }
  it->second.last_used = frame_;
  return it->second;
}

void SceneRenderer::blit(const Entry& e, const Transform& t, double alpha, const Tint& tint) {
  if (!e.texture || e.frame.empty()) return;
  // The bitmap covers the frame's box from its top left corner, at the frame's own scale.
  Rect local{e.frame.box.x, e.frame.box.y, e.frame.width / e.frame.sx, e.frame.height / e.frame.sy};
  Rect out = t.apply(local);
  SDL_FRect dst{static_cast<float>(out.x), static_cast<float>(out.y), static_cast<float>(out.width),
                static_cast<float>(out.height)};
  // A texture drawn at its own size goes on whole pixels, so it stays sharp.
  if (std::abs(out.width - e.frame.width) < 0.5 && std::abs(out.height - e.frame.height) < 0.5) {
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
    dst.w = static_cast<float>(e.frame.width);
    dst.h = static_cast<float>(e.frame.height);
  }
  if (!overlaps(dst, clip_rect_)) return;
  Item item;
  item.texture = e.texture;
  item.x = dst.x;
  item.y = dst.y;
  item.w = dst.w;
  item.h = dst.h;
  item.r = item.g = item.b =
      static_cast<std::uint8_t>(std::lround(std::clamp(tint.darkens_only() ? tint.mul : 1.0, 0.0, 1.0) * 255));
  item.a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  // Blending costs the most on a software GL; a fully covering texture needs none.
  item.opaque = e.opaque && item.a == 255;
  if (t.sx < 0) item.flip |= SDL_FLIP_HORIZONTAL;
  if (t.sy < 0) item.flip |= SDL_FLIP_VERTICAL;
  items_.push_back(item);
}

bool SceneRenderer::fill_rect(const ShapeGraphic& s, const Transform& t, double alpha, const Tint& tint) {
  if (s.kind != ShapeGraphic::Kind::Rect || s.radius > 0 || !s.fill || (s.stroke && s.stroke_width > 0)) return false;
  Rect out = t.apply(Rect{0, 0, s.width, s.height});
  // Only where the edges fall on whole pixels: there cairo's anti-aliasing would change nothing.
  auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-3; };
  if (!whole(out.x) || !whole(out.y) || !whole(out.right()) || !whole(out.bottom())) return false;
  Item item;
  item.x = static_cast<float>(out.x);
  item.y = static_cast<float>(out.y);
  item.w = static_cast<float>(out.width);
  item.h = static_cast<float>(out.height);
  if (!overlaps(SDL_FRect{item.x, item.y, item.w, item.h}, clip_rect_)) return true;
  const std::uint32_t c = tint.apply(0xff000000u | static_cast<std::uint32_t>(s.fill->r) << 16 |
                                     static_cast<std::uint32_t>(s.fill->g) << 8 | s.fill->b);
  item.r = static_cast<std::uint8_t>(c >> 16);
  item.g = static_cast<std::uint8_t>(c >> 8);
  item.b = static_cast<std::uint8_t>(c);
  item.a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * s.fill->a));
  item.opaque = item.a == 255;
  items_.push_back(item);
  return true;
}

void SceneRenderer::draw_graphic(const Clip& clip, const Transform& t, bool still, double alpha, const Tint& tint) {
  const Graphic& g = *clip.graphic();
  const double sx = std::abs(t.sx), sy = std::abs(t.sy);
  if (const auto* text = std::get_if<TextGraphic>(&g)) {
    // The clip holds the field's text: the authored one until code sets another.
    const std::string& shown = clip.text();
    if (shown.empty()) return;
    blit(texture_for(content_key(g, shown), sx, sy, tint, still,
                     [&](double rx, double ry) { return text_.rasterise(*text, shown, rx, ry); }),
         t, alpha, tint);
  } else if (const auto* shape = std::get_if<ShapeGraphic>(&g)) {
    if (fill_rect(*shape, t, alpha, tint)) return;
    blit(texture_for(content_key(g, {}), sx, sy, tint, still,
                     [&](double rx, double ry) {
                       Raster r;
                       r.frame = RasterFrame::of(shape_raster_box(*shape), rx, ry);
                       r.bitmap = rasterise_shape(*shape, r.frame);
                       return r;
                     }),
         t, alpha, tint);
  } else if (const auto* image = std::get_if<ImageGraphic>(&g)) {
    blit(texture_for(content_key(g, {}), sx, sy, tint, still,
                     [&](double rx, double ry) {
                       Raster r;
                       r.frame = RasterFrame::of(Rect{0, 0, image->width, image->height}, rx, ry);
                       // A picture that throws draws nothing (and is not tried again at this
                       // scale); the screen around it still draws.
                       try {
                         r.bitmap = pictures_.rasterise(*image, clip.movie().get(), r.frame);
                       } catch (const std::exception& e) {
                         log_.once("picture " + image->path + " can't be drawn: " + e.what());
                         r.bitmap = {};
                       }
                       return r;
                     }),
         t, alpha, tint);
  }
}

void SceneRenderer::draw_lines(const Drawing& d, const Transform& t, bool still, double alpha, const Tint& tint) {
  const double sx = std::abs(t.sx), sy = std::abs(t.sy);
  blit(texture_for(lines_key(d.segments()), sx, sy, tint, still,
                   [&](double rx, double ry) {
                     Raster r;
                     r.frame = RasterFrame::of(lines_raster_box(d.segments()), rx, ry);
                     r.bitmap = rasterise_lines(d.segments(), r.frame);
                     return r;
                   }),
       t, alpha, tint);
}

void SceneRenderer::evict() {
  auto drop = [this](auto it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    cached_bytes_ -= it->second.bytes;
    return cache_.erase(it);
  };
  // A graphic drawn this frame at one scale no longer needs the scales it passed through.
  for (auto it = cache_.begin(); it != cache_.end();) {
    const Entry& e = it->second;
    bool superseded = e.last_used != frame_ && bases_used_.count(e.base);
    bool idle = frame_ - e.last_used > kIdleFrames;
    it = (superseded || idle) ? drop(it) : std::next(it);
  }
  while (cached_bytes_ > kBudgetBytes) {
    auto oldest = cache_.end();
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
      if (it->second.last_used != frame_ && (oldest == cache_.end() || it->second.last_used < oldest->second.last_used))
        oldest = it;
    if (oldest == cache_.end()) break;
    drop(oldest);
  }
}

}  // namespace media::sdl
