/*
 * Keeps one 32-bit surface in memory that the chosen engine draws into and that the pixel and PNG
 * readers take straight from. The constructor makes at most one engine, and draw() and
 * cached_rasters() go to whichever exists. When the surface or the engine can't be made, draw()
 * returns no rectangles and the cache count is 0.
 */
#include "media/sdl/software_canvas.hpp"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>

#include "media/stage.hpp"

namespace media::sdl {

SoftwareCanvas::SoftwareCanvas(int width, int height, const ContentPackage& package, Log& log, Engine engine)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) return;
  if (engine == Engine::Compositor) {
    compositor_ = std::make_unique<Compositor>(package, log);
    return;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_) scene_ = std::make_unique<SceneRenderer>(renderer_, package, log);
}

SoftwareCanvas::~SoftwareCanvas() {
  // Goes from user to used: the scene was built on the renderer, and the renderer draws into the
  // surface, so each must go before what it stands on.
  scene_.reset();
  compositor_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

Viewport SoftwareCanvas::viewport(const Stage& stage) const {
  return Viewport::fit(stage.settings().width, stage.settings().height, width_, height_);
}

std::vector<PixelRect> SoftwareCanvas::draw(const Stage& stage) {
  // A compositor exists only if the surface does, so its pixels need no check here.
  if (compositor_)
    return compositor_->draw(stage, viewport(stage), PixelTarget{surface_->pixels, width_, height_, surface_->pitch})
        .rects();
  if (!scene_) return {};
  scene_->draw(stage, viewport(stage));
  SDL_RenderPresent(renderer_);
  return {PixelRect{0, 0, width_, height_}};
}

std::size_t SoftwareCanvas::cached_rasters() const {
  if (compositor_) return compositor_->rasters().count();
  return scene_ ? scene_->cached_textures() : 0;
}

std::uint32_t SoftwareCanvas::pixel(int x, int y) const {
  // Outside the canvas the answer is 0, the same as a black pixel.
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // The pitch counts bytes, so rows are stepped in bytes and only x in whole pixels: with a pitch
  // of 400, pixel (2, 3) lies at 1200 + 8. The mask then drops alpha, 0xff102030 giving 0x102030.
  const auto* row = static_cast<const unsigned char*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffffu;
}

bool SoftwareCanvas::save_png(const std::string& file, std::string& error) const {
  if (!surface_) {
    error = "no picture was drawn";
    return false;
  }
  // The drawing is opaque (the background fills it first), so cairo's RGB24 reads it as it is.
  cairo_surface_t* s = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface_->pixels),
                                                           CAIRO_FORMAT_RGB24, width_, height_, surface_->pitch);
  cairo_status_t status = cairo_surface_write_to_png(s, file.c_str());
  cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("can't write ") + file + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace media::sdl
