#pragma once

#include "media/sdl/compositor.hpp"
#include "media/sdl/window_renderer.hpp"

struct SDL_Surface;

namespace media::sdl {

class StageWindow;

// The default way to the screen: the compositor draws what changed straight into the window's
// surface, and only the changed rectangles are presented (SDL_UpdateWindowSurfaceRects). A
// window surface of a pixel layout other than 32-bit xRGB is drawn through a buffer of that
// layout first, then copied.
class SurfaceWindowRenderer : public WindowRenderer {
 public:
  SurfaceWindowRenderer(StageWindow& window, const ContentPackage& package, Log& log);
  ~SurfaceWindowRenderer() override;

  bool render(const Stage& stage) override;
  void damage_all() override { compositor_.damage_all(); }
  std::shared_ptr<MoviePreparer> movie_preparer() const override { return compositor_.movie_preparer(); }
  const Compositor& compositor() const { return compositor_; }

 private:
  StageWindow& window_;
  Log& log_;
  Compositor compositor_;
  SDL_Surface* buffer_ = nullptr;   // only for window surfaces of another layout
};

}  // namespace media::sdl
