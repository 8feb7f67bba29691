#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/sdl/scene_renderer.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace media {
class ContentPackage;
class Log;
class Stage;
}  // namespace media

namespace media::sdl {

// Draws a stage into memory with SDL's software renderer, with no display at all: the same
// drawing as the program's window, pixel for pixel repeatable. The snapshot tool and the
// pixel tests use it.
class SoftwareCanvas {
 public:
  SoftwareCanvas(int width, int height, const ContentPackage& package, Log& log);
  ~SoftwareCanvas();
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The stage fitted to the canvas, bars around it.
  void draw(const Stage& stage);
  Viewport viewport(const Stage& stage) const;
  // 0xRRGGBB of a pixel of the last drawing.
  std::uint32_t pixel(int x, int y) const;
  // Writes the last drawing as a PNG; false with the reason in `error`.
  bool save_png(const std::string& file, std::string& error) const;
  const SceneRenderer& scene() const { return *scene_; }

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace media::sdl
