/*
 * Draws and presents the whole stage on each call, comparing nothing with the last frame.
 */
#include "media/sdl/gl_window_renderer.hpp"

#include "media/sdl/stage_window.hpp"

namespace media::sdl {

GlWindowRenderer::GlWindowRenderer(StageWindow& window, const ContentPackage& package, Log& log)
    : window_(window), scene_(window.renderer(), package, log) {}

bool GlWindowRenderer::render(const Stage& stage) {
  const Viewport v = window_.viewport();
  scene_.draw(stage, v);
  window_.present();
  // Widened before multiplying; an 800 by 600 output adds 480,000 pixels.
  presented_pixels_ += static_cast<std::uint64_t>(v.output_width) * static_cast<std::uint64_t>(v.output_height);
  return true;
}

}  // namespace media::sdl
