#include "media/sdl/surface_window_renderer.hpp"

#include <SDL.h>

#include <vector>

#include "media/log.hpp"
#include "media/sdl/stage_window.hpp"

namespace media::sdl {

namespace {
bool is_xrgb32(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  return f->BytesPerPixel == 4 && f->Rmask == 0xff0000u && f->Gmask == 0xff00u && f->Bmask == 0xffu;
}
}  // namespace

SurfaceWindowRenderer::SurfaceWindowRenderer(StageWindow& window, const ContentPackage& package, Log& log)
    : window_(window), log_(log), compositor_(package, log) {
  // Pictures of the movies loading before the first frame are prepared at the window's scale.
  compositor_.expect_scale(window_.viewport().scale);
}

SurfaceWindowRenderer::~SurfaceWindowRenderer() {
  if (buffer_) SDL_FreeSurface(buffer_);
}

bool SurfaceWindowRenderer::render(const Stage& stage) {
  // SDL makes the surface again after a resize; the compositor sees new pixels and draws all.
  SDL_Surface* surface = SDL_GetWindowSurface(window_.window());
  if (!surface) {
    log_.once(std::string("the window has no surface to draw on: ") + SDL_GetError());
    return false;
  }
  SDL_Surface* target = surface;
  if (!is_xrgb32(surface)) {
    if (!buffer_ || buffer_->w != surface->w || buffer_->h != surface->h) {
      if (buffer_) SDL_FreeSurface(buffer_);
      buffer_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
      if (!buffer_) {
        log_.once(std::string("no buffer for the window's pixel layout: ") + SDL_GetError());
        return false;
      }
    }
    target = buffer_;
  }
  const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
  const DamageRegion& damage =
      compositor_.draw(stage, window_.viewport(), PixelTarget{target->pixels, target->w, target->h, target->pitch});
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

}  // namespace media::sdl
