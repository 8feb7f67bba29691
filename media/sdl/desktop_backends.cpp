#include "media/sdl/desktop_backends.hpp"

#include <SDL.h>

#include "media/log.hpp"
#include "media/sdl/gl_window_renderer.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/sdl/sdl_platform.hpp"
#include "media/sdl/surface_window_renderer.hpp"

namespace media::sdl {

DesktopBackends::DesktopBackends(const ContentPackage& package, Log& log) : package_(package), log_(log) {}

DesktopBackends::~DesktopBackends() = default;

void DesktopBackends::set_start_hints() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

bool DesktopBackends::open(StageWindow::Options options, std::string& why) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  window_ = StageWindow::open(options, why);
  if (!window_ && options.gl) {
    // The course draws the same in software; GL only makes it cheaper where a GPU is. A machine
    // whose GL doesn't start (no driver, a display that refuses it) still shows the course.
    log_.line("GL can't be used (" + why + "): drawing in software instead");
    options.gl = false;
    why.clear();
    window_ = StageWindow::open(options, why);
  }
  if (!window_) return false;
  SDL_StopTextInput();
  sound_ = std::make_unique<MixerSound>(package_, log_);
  platform_ = std::make_unique<SdlPlatform>(window_.get(), log_, !options.windowed);
  return true;
}

std::unique_ptr<WindowRenderer> DesktopBackends::make_renderer(bool gl, std::unique_ptr<Compositor> made_early) const {
  if (gl && window_->presenting() == StageWindow::Presenting::Gl)
    return std::make_unique<GlWindowRenderer>(*window_, package_, log_);
  if (made_early) return std::make_unique<SurfaceWindowRenderer>(*window_, std::move(made_early), log_);
  return std::make_unique<SurfaceWindowRenderer>(*window_, package_, log_);
}

}  // namespace media::sdl
