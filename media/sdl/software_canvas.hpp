#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/sdl/compositor.hpp"
#include "media/sdl/scene_renderer.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace media {
class ContentPackage;
class Log;
class Stage;
}  // namespace media

namespace media::sdl {

// Draws a stage into memory with no display at all, by either of the program's two drawing
// paths: the compositor (the default window's) or the scene renderer on SDL's software
// renderer (the GL window's code). Pixel for pixel repeatable; the snapshot tool and the pixel
// tests use it.
class SoftwareCanvas {
 public:
  enum class Engine { Compositor, Renderer };

  SoftwareCanvas(int width, int height, const ContentPackage& package, Log& log, Engine engine = Engine::Compositor);
  ~SoftwareCanvas();
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  bool ok() const { return surface_ != nullptr && (compositor_ || scene_); }
  int width() const { return width_; }
  int height() const { return height_; }
  // The stage fitted to the canvas, bars around it. The compositor draws only what changed
  // since the last draw; the rectangles drawn are returned (the renderer draws all).
  std::vector<PixelRect> draw(const Stage& stage);
  Viewport viewport(const Stage& stage) const;
  // 0xRRGGBB of a pixel of the last drawing.
  std::uint32_t pixel(int x, int y) const;
  // Writes the last drawing as a PNG; false with the reason in `error`.
  bool save_png(const std::string& file, std::string& error) const;
  // Rasters (compositor) or textures (renderer) kept for the next frame.
  std::size_t cached_rasters() const;
  // The compositor, or null for the renderer engine.
  Compositor* compositor() const { return compositor_.get(); }

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<Compositor> compositor_;
};

}  // namespace media::sdl
