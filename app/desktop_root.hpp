#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/event_loop.hpp"
#include "app/held_movie_source.hpp"
#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/publisher_settings.hpp"
#include "media/sdl/desktop_backends.hpp"
#include "media/sdl/stage_window.hpp"

// media::sdl's Compositor, MixerSound, SdlPlatform and WindowRenderer are declared by
// media/sdl/desktop_backends.hpp, whose parts they are.
namespace media {
class Stage;
class ThreadedMovieSource;
}  // namespace media

namespace course_app {

// The program's real parts on the desktop: the SDL backends (media::sdl::DesktopBackends: the
// window, SDL_mixer sound, the browser and mail opener), the loader thread and every behaviour
// class, on the package's launcher. Built in two steps, since the window takes its size from the
// launcher: first the package and the launcher are read, then the backends are opened at the
// launcher's stage size and the stage on them. SDL's video is started by the caller.
class DesktopRoot {
 public:
  // Below this many CPUs' worth of time the loader's thread can't work beside the first frame.
  static constexpr double kCpusToLoadBesideTheFirstFrame = 2.0;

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

  // Opens the backends at the launcher's stage size (DesktopBackends::open says how), then the
  // loader thread and the stage. False, with the reason in `why`, when SDL gives no window.
  // While SDL makes the window (a full-screen one waits for the window manager), a helper
  // thread makes the compositor and warms it up on the launcher at the scale the window will
  // have (its pictures drawn, its fonts found and opened), for the first frame. With less than
  // two CPUs' worth of time to use (available_cpus()), the stage's loads wait until the loop
  // has drawn its first frame.
  bool open_window(media::sdl::StageWindow::Options options, std::string& why);
  // After open_window():
  media::Stage& stage() { return *stage_; }
  media::sdl::StageWindow& window() { return backends_.window(); }
  media::sdl::MixerSound& sound() { return backends_.sound(); }
  media::sdl::SdlPlatform& platform() { return backends_.platform(); }
  media::ThreadedMovieSource& movies() { return *movies_; }
  // Shows the launcher at the top of the tree.
  void show_launcher();
  // The compositor, or GL when asked for and the window has it.
  std::unique_ptr<media::sdl::WindowRenderer> make_renderer(bool gl);
  // The program's loop on this window, drawing through `renderer`.
  EventLoop loop(media::sdl::WindowRenderer& renderer);

 private:
  // Starts making the compositor on a helper thread, warmed up on the launcher at `scale`.
  void warm_up_compositor(double scale);
  // That compositor once made, its log lines passed on; null when none was started.
  std::unique_ptr<media::sdl::Compositor> take_early_compositor();

  media::Log& log_;
  media::PublisherSettings publisher_;
  media::ContentPackage package_;
  std::shared_ptr<const media::Movie> launcher_;
  std::string error_;
  media::ClassRegistry classes_;
  media::sdl::DesktopBackends backends_;
  std::unique_ptr<media::ThreadedMovieSource> movies_;
  // What the stage loads through: held until the first frame on less than two CPUs' worth.
  std::unique_ptr<HeldMovieSource> stage_movies_;
  // The compositor made while the window opens, and its log (which the compositor keeps): its
  // lines wait in early_lines_ until it is taken, and then go to log_.
  media::Log early_log_;
  std::vector<std::string> early_lines_;
  std::future<std::unique_ptr<media::sdl::Compositor>> early_compositor_;
  // Last, so it goes first: its clips hold channels and loads of the backends above.
  std::unique_ptr<media::Stage> stage_;
};

}  // namespace course_app
