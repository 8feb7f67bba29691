#include "app/course_app.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/command_line.hpp"
#include "app/content_location.hpp"
#include "app/course_classes.hpp"
#include "app/display_check.hpp"
#include "app/event_loop.hpp"
#include "app/log_sink.hpp"
#include "app/stop_signals.hpp"
#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie_file.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/sdl/gl_window_renderer.hpp"
#include "media/sdl/sdl_platform.hpp"
#include "media/sdl/stage_window.hpp"
#include "media/sdl/surface_window_renderer.hpp"
#include "media/stage.hpp"
#include "media/threaded_movie_source.hpp"

#ifndef COURSE_LAUNCHER_MOVIE
#define COURSE_LAUNCHER_MOVIE "main"
#endif
#ifndef COURSE_WEBSITE
#define COURSE_WEBSITE "https://example.org/"
#endif
#ifndef COURSE_SALES_EMAIL
#define COURSE_SALES_EMAIL "sales@example.org"
#endif
#ifndef COURSE_VERSION
#define COURSE_VERSION "0.0.0"
#endif
#ifndef COURSE_INSTALLED_CONTENT
#define COURSE_INSTALLED_CONTENT "../share/english-course/content"
#endif

namespace course_app {

namespace fs = std::filesystem;

namespace {

fs::path program_folder(const std::string& program_path) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) self = fs::absolute(program_path, ec);
  return self.parent_path();
}

// SDL is started once for the program and stopped on every way out.
struct SdlRuntime {
  SdlRuntime() { ok = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0; }
  ~SdlRuntime() { SDL_Quit(); }
  bool ok = false;
};

}  // namespace

int run_course(const std::vector<std::string>& args, const std::string& program_path) {
  CommandLine cl = CommandLine::parse(args);
  if (!cl.error.empty()) {
    std::cerr << "english-course: " << cl.error << "\n" << CommandLine::usage();
    return 2;
  }
  if (cl.help) {
    std::cout << CommandLine::usage();
    return 0;
  }
  if (cl.version) {
    std::cout << "english-course " COURSE_VERSION "\n";
    return 0;
  }

  media::Log log;
  if (cl.log && !attach_log(log, cl.log_file)) {
    std::cerr << "english-course: can't write the log to " << cl.log_file << "\n";
    return 2;
  }
  log.line("english-course " COURSE_VERSION);
  auto fail = [&](const std::string& message) {
    tell_failure(log, cl.log_file, message);
    return 1;
  };

  const ContentLocation found =
      ContentLocation::find(cl.content, program_folder(program_path), COURSE_INSTALLED_CONTENT);
  if (!found.error.empty()) return fail(found.error);
  const fs::path& content = found.folder;
  media::ContentPackage package(content);
  const std::string launcher_name = COURSE_LAUNCHER_MOVIE;
  auto launcher = media::load_movie_file(package, launcher_name);
  for (const auto& w : launcher.warnings) log.line(w);
  if (!launcher.movie)
    return fail("the launcher movie \"" + launcher_name + "\" can't be read from " +
                package.movie_file(launcher_name).string() + ": " + launcher.error);
  const media::StageSettings settings = launcher.movie->stage.value_or(media::StageSettings{});

  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  catch_stop_signals();
  SdlRuntime sdl;
  if (!sdl.ok) return fail(std::string("SDL doesn't start: ") + SDL_GetError());
  if (const std::string no_display = start_video_on_a_display(); !no_display.empty()) return fail(no_display);
  // Touches are taken as themselves (one finger is the mouse), so SDL need not make mouse events
  // of them; no mouse event is turned into a touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  media::sdl::StageWindow::Options wo;
  wo.windowed = cl.windowed;
  wo.stage_width = settings.width;
  wo.stage_height = settings.height;
  // GL only when asked for: on the machines this course runs on it is often a software GL.
  const char* env_renderer = std::getenv("COURSE_RENDERER");
  wo.gl = cl.renderer == "gl" || (cl.renderer.empty() && env_renderer && std::string(env_renderer) == "gl");
  std::string why;
  auto window = media::sdl::StageWindow::open(wo, why);
  if (!window) return fail(why);
  SDL_StopTextInput();

  media::sdl::MixerSound sound(package, log);
  media::sdl::SdlPlatform platform(window.get(), log, !cl.windowed);
  media::ThreadedMovieSource movies(package, log);
  media::ClassRegistry classes;
  register_course_classes(classes);

  media::StageServices services;
  services.app.launcher_movie = launcher_name;
  services.app.website = COURSE_WEBSITE;
  services.app.sales_email = COURSE_SALES_EMAIL;
  services.package = &package;
  services.sound = &sound;
  services.platform = &platform;
  services.movies = &movies;
  services.classes = &classes;
  services.log = &log;

  {
    SDL_RendererInfo info{};
    if (window->renderer()) SDL_GetRendererInfo(window->renderer(), &info);
    const std::string renderer_name = window->renderer() ? (info.name ? info.name : "?") : "window surface";
    auto vp = window->viewport();
    log.line("started: package " + content.string() + ", launcher " + launcher_name + ", stage " +
             std::to_string(settings.width) + "x" + std::to_string(settings.height) + " at " +
             std::to_string(settings.fps) + " fps, output " + std::to_string(vp.output_width) + "x" +
             std::to_string(vp.output_height) + ", renderer " + renderer_name + ", audio " +
             (sound.driver().empty() ? "none" : sound.driver()));
  }

  media::Stage stage(services);
  std::unique_ptr<media::sdl::WindowRenderer> renderer;
  if (wo.gl)
    renderer = std::make_unique<media::sdl::GlWindowRenderer>(*window, package, log);
  else
    renderer = std::make_unique<media::sdl::SurfaceWindowRenderer>(*window, package, log);
  movies.prepare_with(renderer->movie_preparer());
  stage.show_root_movie(launcher.movie);
  EventLoop loop(stage, *window, *renderer, sound, platform, movies);
  loop.run();
  log.line("quit after " + std::to_string(loop.ticks()) + " ticks and " + std::to_string(loop.frames()) + " frames");
  sound.stop_all();
  return 0;
}

}  // namespace course_app
