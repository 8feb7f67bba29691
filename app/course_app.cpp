#include "app/course_app.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/built_publisher.hpp"
#include "app/command_line.hpp"
#include "app/content_location.hpp"
#include "app/desktop_root.hpp"
#include "app/display_check.hpp"
#include "app/event_loop.hpp"
#include "app/log_sink.hpp"
#include "app/stop_signals.hpp"
#include "media/log.hpp"
#include "media/sdl/desktop_backends.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/sdl/stage_window.hpp"
#include "media/sdl/window_renderer.hpp"

namespace course_app {

namespace fs = std::filesystem;

namespace {

fs::path program_folder(const std::string& program_path) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) self = fs::absolute(program_path, ec);
  return self.parent_path();
}

// SDL is started once for the program and stopped on every way out. Events only: the program
// sets no SDL timers, and SDL's timer subsystem starts a thread. The process must still have
// one thread when the video starts: X11's input method reads its locale's compose table a
// character at a time with getc, which locks the file on every call once a second thread has
// ever run, and took twice the CPU of SDL's whole video start then.
struct SdlRuntime {
  SdlRuntime() { ok = SDL_Init(SDL_INIT_EVENTS) == 0; }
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
  std::string log_error;
  if (cl.log && !attach_log(log, cl.log_file, &log_error)) {
    std::cerr << "english-course: can't write the log to " << cl.log_file << ": " << log_error << "\n";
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
  // SDL starts before the root and stops after it: the root's window, renderer and sound are
  // SDL's, and go while SDL still runs.
  media::sdl::DesktopBackends::set_start_hints();
  catch_stop_signals();
  SdlRuntime sdl;
  if (!sdl.ok) return fail(std::string("SDL doesn't start: ") + SDL_GetError());
  DesktopRoot root(content, built_publisher(), log);
  if (!root.error().empty()) return fail(root.error());
  const media::StageSettings settings = root.launcher_stage();

  if (const std::string no_display = start_video_on_a_display(); !no_display.empty()) return fail(no_display);

  media::sdl::StageWindow::Options wo;
  wo.windowed = cl.windowed;
  // GL only when asked for: on the machines this course runs on it is often a software GL.
  const char* env_renderer = std::getenv("COURSE_RENDERER");
  wo.gl = cl.renderer == "gl" || (cl.renderer.empty() && env_renderer && std::string(env_renderer) == "gl");
  std::string why;
  if (!root.open_window(wo, why)) return fail(why);
  media::sdl::StageWindow& window = root.window();

  {
    const std::string renderer_name = window.renderer_name();
    auto vp = window.viewport();
    log.line("started: package " + content.string() + ", launcher " + root.publisher().launcher_movie + ", stage " +
             std::to_string(settings.width) + "x" + std::to_string(settings.height) + " at " +
             std::to_string(settings.fps) + " fps, output " + std::to_string(vp.output_width) + "x" +
             std::to_string(vp.output_height) + ", renderer " + renderer_name + ", audio " +
             (root.sound().driver().empty() ? "none" : root.sound().driver()));
  }

  auto renderer = root.make_renderer(wo.gl);
  root.show_launcher();
  EventLoop loop = root.loop(*renderer);
  loop.run();
  log.line("quit after " + std::to_string(loop.ticks()) + " ticks and " + std::to_string(loop.frames()) + " frames");
  root.sound().stop_all();
  return 0;
}

}  // namespace course_app
