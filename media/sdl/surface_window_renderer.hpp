#pragma once

#include <memory>

#include "media/sdl/compositor.hpp"
#include "media/sdl/window_renderer.hpp"

struct SDL_Surface;
struct SDL_Texture;

namespace media::sdl {

class StageWindow;

// The default way to the screen: the compositor draws what changed, and only the changed
// rectangles are presented. On a window with a surface of its own the compositor draws straight
// into it and SDL_UpdateWindowSurfaceRects presents the rectangles; a surface of a pixel layout
// other than 32-bit xRGB is drawn through a buffer of that layout first, then copied. On a
// window without one (Wayland), the compositor draws into a buffer in memory and the changed
// rectangles go to the Wayland server in shared memory (WaylandFrames), or, where that can't be
// had, up into a streaming texture of the window's renderer, which is presented whole.
class SurfaceWindowRenderer : public WindowRenderer {
 public:
  SurfaceWindowRenderer(StageWindow& window, const ContentPackage& package, Log& log);
  // Drawing with a compositor made before the window (Compositor::warm_up).
  SurfaceWindowRenderer(StageWindow& window, std::unique_ptr<Compositor> compositor, Log& log);
  ~SurfaceWindowRenderer() override;

  bool render(const Stage& stage) override;
  void damage_all() override { compositor_->damage_all(); }
  std::shared_ptr<MoviePreparer> movie_preparer() const override { return compositor_->movie_preparer(); }
  const Compositor& compositor() const { return *compositor_; }

 private:
  bool render_on_surface(const Stage& stage);
  bool render_to_wayland(const Stage& stage);
  bool render_through_texture(const Stage& stage);
  // The buffer (and with a renderer, the texture) at the output's size; false when SDL has none.
  bool size_buffer(int width, int height);

  StageWindow& window_;
  Log& log_;
  std::unique_ptr<Compositor> compositor_;
  SDL_Surface* buffer_ = nullptr;    // for surfaces of another layout, and for the texture
  SDL_Texture* texture_ = nullptr;   // only on windows without a surface
};

}  // namespace media::sdl
