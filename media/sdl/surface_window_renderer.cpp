#include "media/sdl/surface_window_renderer.hpp"

#include <SDL.h>

#include <vector>

#include "media/log.hpp"
#include "media/sdl/stage_window.hpp"
#include "media/sdl/wayland_frames.hpp"

namespace media::sdl {

namespace {
bool is_xrgb32(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  return f->BytesPerPixel == 4 && f->Rmask == 0xff0000u && f->Gmask == 0xff00u && f->Bmask == 0xffu;
}

PixelTarget target_of(SDL_Surface* s) { return PixelTarget{s->pixels, s->w, s->h, s->pitch}; }
}  // namespace

SurfaceWindowRenderer::SurfaceWindowRenderer(StageWindow& window, const ContentPackage& package, Log& log)
    : SurfaceWindowRenderer(window, std::make_unique<Compositor>(package, log), log) {}

SurfaceWindowRenderer::SurfaceWindowRenderer(StageWindow& window, std::unique_ptr<Compositor> compositor, Log& log)
    : window_(window), log_(log), compositor_(std::move(compositor)) {
  // Pictures of the movies loading before the first frame are prepared at the window's scale
  // (those a compositor made early drew at another go).
  compositor_->expect_scale(window_.viewport().scale);
  if (window_.presenting() == StageWindow::Presenting::StreamingTexture)
    log_.line("the window has no surface of its own here: frames go through a " + window_.renderer_name() +
              ", updated where they changed" + (window_.detour().empty() ? "" : " (" + window_.detour() + ")"));
}

SurfaceWindowRenderer::~SurfaceWindowRenderer() {
  // The texture belongs to the window's renderer, which outlives this.
  if (texture_) SDL_DestroyTexture(texture_);
  if (buffer_) SDL_FreeSurface(buffer_);
}

bool SurfaceWindowRenderer::render(const Stage& stage) {
  switch (window_.presenting()) {
    case StageWindow::Presenting::WaylandSharedMemory: return render_to_wayland(stage);
    case StageWindow::Presenting::StreamingTexture: return render_through_texture(stage);
    default: return render_on_surface(stage);
  }
}

bool SurfaceWindowRenderer::size_buffer(int width, int height) {
  if (buffer_ && buffer_->w == width && buffer_->h == height) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  if (buffer_) SDL_FreeSurface(buffer_);
  texture_ = nullptr;
  // A new buffer is new pixels to the compositor: it draws the whole window into it.
  buffer_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!buffer_) {
    log_.once(std::string("no buffer for the window's pixels: ") + SDL_GetError());
    return false;
  }
  if (window_.presenting() != StageWindow::Presenting::StreamingTexture) return true;
  texture_ = SDL_CreateTexture(window_.renderer(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture_) {
    log_.once(std::string("no texture for the window's pixels: ") + SDL_GetError());
    SDL_FreeSurface(buffer_);
    buffer_ = nullptr;
    return false;
  }
  // Copied as it is, pixel for pixel: the pixels carry no alpha to blend by, and the texture
  // has the output's size, so nothing is filtered.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  return true;
}

bool SurfaceWindowRenderer::render_on_surface(const Stage& stage) {
  // SDL makes the surface again after a resize; the compositor sees new pixels and draws all.
  SDL_Surface* surface = SDL_GetWindowSurface(window_.window());
  if (!surface) {
    log_.once(std::string("the window has no surface to draw on: ") + SDL_GetError());
    return false;
  }
  SDL_Surface* target = surface;
  if (!is_xrgb32(surface)) {
    if (!size_buffer(surface->w, surface->h)) return false;
    target = buffer_;
  }
  const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
  const DamageRegion& damage = compositor_->draw(stage, window_.viewport(), target_of(target));
  if (locked) SDL_UnlockSurface(target);
  if (damage.empty()) return false;
  std::vector<SDL_Rect> rects;
  rects.reserve(damage.rects().size());
  for (const auto& r : damage.rects()) {
    rects.push_back({r.x, r.y, r.w, r.h});
    if (target != surface) {
      SDL_Rect at = rects.back();
      SDL_BlitSurface(target, &rects.back(), surface, &at);
    }
    presented_pixels_ += static_cast<std::uint64_t>(r.area());
  }
  if (SDL_UpdateWindowSurfaceRects(window_.window(), rects.data(), static_cast<int>(rects.size())) != 0)
    log_.once(std::string("the window's surface can't be presented: ") + SDL_GetError());
  return true;
}

bool SurfaceWindowRenderer::render_to_wayland(const Stage& stage) {
  const Viewport v = window_.viewport();
  if (v.output_width <= 0 || v.output_height <= 0 || !size_buffer(v.output_width, v.output_height)) return false;
  const DamageRegion& damage = compositor_->draw(stage, v, target_of(buffer_));
  if (damage.empty()) return false;
  std::string why;
  if (!window_.wayland_frames()->present(target_of(buffer_), damage.rects(), why)) {
    log_.once("a frame can't be shown: " + why);
    // Drawn again whole next time, so nothing of this one is lost.
    compositor_->damage_all();
    return false;
  }
  for (const auto& r : damage.rects()) presented_pixels_ += static_cast<std::uint64_t>(r.area());
  return true;
}

bool SurfaceWindowRenderer::render_through_texture(const Stage& stage) {
  const Viewport v = window_.viewport();
  if (v.output_width <= 0 || v.output_height <= 0 || !size_buffer(v.output_width, v.output_height)) return false;
  const DamageRegion& damage = compositor_->draw(stage, v, target_of(buffer_));
  if (damage.empty()) return false;
  const auto* pixels = static_cast<const std::uint8_t*>(buffer_->pixels);
  for (const auto& r : damage.rects()) {
    const SDL_Rect rect{r.x, r.y, r.w, r.h};
    if (SDL_UpdateTexture(texture_, &rect, pixels + r.y * buffer_->pitch + r.x * 4, buffer_->pitch) != 0)
      log_.once(std::string("the window's texture can't be updated: ") + SDL_GetError());
    presented_pixels_ += static_cast<std::uint64_t>(r.area());
  }
  // The frame is presented whole: what the buffers behind the window held before is not known.
  SDL_RenderCopy(window_.renderer(), texture_, nullptr, nullptr);
  window_.present();
  return true;
}

}  // namespace media::sdl
