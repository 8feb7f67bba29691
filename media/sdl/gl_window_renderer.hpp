#pragma once

#include "media/sdl/scene_renderer.hpp"
#include "media/sdl/window_renderer.hpp"

namespace media::sdl {

class StageWindow;

// The way to the screen on machines with a real GPU (--renderer=gl): the scene renderer draws
// the whole frame through the window's SDL renderer whenever the stage changed.
class GlWindowRenderer : public WindowRenderer {
 public:
  GlWindowRenderer(StageWindow& window, const ContentPackage& package, Log& log);

  bool render(const Stage& stage) override;
  // Every frame is drawn whole already.
  void damage_all() override {}

 private:
  StageWindow& window_;
  SceneRenderer scene_;
};

}  // namespace media::sdl
