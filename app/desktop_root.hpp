#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/event_loop.hpp"
#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/movie.hpp"
#include "media/publisher_settings.hpp"
#include "media/sdl/stage_window.hpp"

namespace media {
class Log;
class Stage;
class ThreadedMovieSource;
}  // namespace media

namespace media::sdl {
class MixerSound;
class SdlPlatform;
class WindowRenderer;
}  // namespace media::sdl

namespace course_app {

// The program's real parts on the desktop: the window, SDL_mixer sound, the browser and mail
// opener, the loader thread and every behaviour class, on the package's launcher. Built in two
// steps, since the window takes its size from the launcher: first the package and the launcher
// are read, then the window and everything on it are opened. SDL's video is started by the
// caller.
class DesktopRoot {
 public:
  DesktopRoot(const std::filesystem::path& content, media::PublisherSettings publisher, media::Log& log);
  ~DesktopRoot();
  DesktopRoot(const DesktopRoot&) = delete;
  DesktopRoot& operator=(const DesktopRoot&) = delete;

  // Empty once the launcher was read; else the line that says which file and why not.
  const std::string& error() const { return error_; }
  // The launcher's stage (the default one when it names none).
  media::StageSettings launcher_stage() const;
  const media::ContentPackage& package() const { return package_; }
  const media::PublisherSettings& publisher() const { return publisher_; }

  // Opens the window at the launcher's stage size, the backends on it and the stage. False,
  // with the reason in `why`, when SDL gives no window. Full screen may be asked for by the
  // screens unless the window is opened windowed. A window for GL whose GL doesn't start is
  // opened for software drawing instead, with one line in the log.
  bool open_window(media::sdl::StageWindow::Options options, std::string& why);
  // After open_window():
  media::Stage& stage() { return *stage_; }
  media::sdl::StageWindow& window() { return *window_; }
  media::sdl::MixerSound& sound() { return *sound_; }
  media::sdl::SdlPlatform& platform() { return *platform_; }
  media::ThreadedMovieSource& movies() { return *movies_; }
  // Shows the launcher at the top of the tree.
  void show_launcher();
  // The compositor, or GL when asked for and the window has it.
  std::unique_ptr<media::sdl::WindowRenderer> make_renderer(bool gl);
  // The program's loop on this window, drawing through `renderer`.
  EventLoop loop(media::sdl::WindowRenderer& renderer);

 private:
  media::Log& log_;
  media::PublisherSettings publisher_;
  media::ContentPackage package_;
  std::shared_ptr<const media::Movie> launcher_;
  std::string error_;
  media::ClassRegistry classes_;
  std::unique_ptr<media::sdl::StageWindow> window_;
  std::unique_ptr<media::sdl::MixerSound> sound_;
  std::unique_ptr<media::sdl::SdlPlatform> platform_;
  std::unique_ptr<media::ThreadedMovieSource> movies_;
  // Last, so it goes first: its clips hold channels and loads of the backends above.
  std::unique_ptr<media::Stage> stage_;
};

}  // namespace course_app
