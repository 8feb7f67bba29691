#pragma once

#include <memory>
#include <string>

#include "media/sdl/stage_window.hpp"

namespace media {
class ContentPackage;
class Log;
}  // namespace media

namespace media::sdl {

class Compositor;
class MixerSound;
class SdlPlatform;
class WindowRenderer;

// The desktop's SDL parts a stage runs on: its window, SDL_mixer sound, the browser and mail
// opener, and what draws on the window. The window takes its size from the stage, so they are
// opened once the launcher says it, after SDL's video has started.
class DesktopBackends {
 public:
  DesktopBackends(const ContentPackage& package, Log& log);
  ~DesktopBackends();
  DesktopBackends(const DesktopBackends&) = delete;
  DesktopBackends& operator=(const DesktopBackends&) = delete;

  // Before SDL starts: SDL leaves the stop signals to the program (it catches them itself).
  static void set_start_hints();

  // Opens the window at `options`' stage size, then the sound and the opener on it. False, with
  // the reason in `why`, when SDL gives no window. Full screen may be asked for by the screens
  // unless the window is opened windowed. A window for GL whose GL doesn't start is opened for
  // software drawing instead, with one line in the log. Touches are taken as themselves (one
  // finger is the mouse), so SDL makes no mouse events of them and no touch of a mouse, and no
  // text input is taken: children press no keys.
  bool open(StageWindow::Options options, std::string& why);
  // After open():
  StageWindow& window() { return *window_; }
  MixerSound& sound() { return *sound_; }
  SdlPlatform& platform() { return *platform_; }
  // The compositor, or GL when asked for and the window has it. A compositor made before the
  // window (Compositor::warm_up) is drawn with; GL lets it go.
  std::unique_ptr<WindowRenderer> make_renderer(bool gl, std::unique_ptr<Compositor> made_early) const;

 private:
  const ContentPackage& package_;
  Log& log_;
  std::unique_ptr<StageWindow> window_;
  std::unique_ptr<MixerSound> sound_;
  std::unique_ptr<SdlPlatform> platform_;
};

}  // namespace media::sdl
