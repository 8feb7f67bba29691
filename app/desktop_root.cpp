#include "app/desktop_root.hpp"

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/course_classes.hpp"
#include "app/cpu_share.hpp"
#include "app/top_movie.hpp"
#include "media/log.hpp"
#include "media/sdl/compositor.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/sdl/sdl_platform.hpp"
#include "media/sdl/window_renderer.hpp"
#include "media/stage.hpp"
#include "media/threaded_movie_source.hpp"

namespace course_app {
namespace {

std::string cpus_text(double cpus) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", cpus);
  return text;
}

}  // namespace

DesktopRoot::DesktopRoot(const std::filesystem::path& content, media::PublisherSettings publisher, media::Log& log)
    : log_(log), publisher_(std::move(publisher)), package_(content), backends_(package_, log_) {
  std::string why;
  launcher_ = read_top_movie(package_, publisher_.launcher_movie, log_, why);
  if (!launcher_) error_ = "the launcher movie " + why;
  register_course_classes(classes_);
}

DesktopRoot::~DesktopRoot() = default;

media::StageSettings DesktopRoot::launcher_stage() const {
  return launcher_ ? launcher_->stage.value_or(media::StageSettings{}) : media::StageSettings{};
}

bool DesktopRoot::open_window(media::sdl::StageWindow::Options options, std::string& why) {
  const media::StageSettings settings = launcher_stage();
  options.stage_width = settings.width;
  options.stage_height = settings.height;
  if (launcher_ && !options.gl) warm_up_compositor(media::sdl::StageWindow::planned_viewport(options).scale);
  if (!backends_.open(options, why)) return false;
  movies_ = std::make_unique<media::ThreadedMovieSource>(package_, log_);
  // With less than two CPUs' worth of time (one CPU, or a CPU quota that all threads share) the
  // loader's thread, reading the launcher's first movie and drawing its pictures, would spend
  // the time the first frame needs: the stage's loads start after that frame instead.
  const double cpus = available_cpus();
  stage_movies_ = std::make_unique<HeldMovieSource>(*movies_, cpus < kCpusToLoadBesideTheFirstFrame);
  if (stage_movies_->held())
    log_.line("start-up: " + cpus_text(cpus) + " CPUs' worth of time to use, loads wait for the first frame");
  stage_ = std::make_unique<media::Stage>(media::StageServices{.publisher = publisher_,
                                                               .package = package_,
                                                               .sound = sound(),
                                                               .platform = platform(),
                                                               .movies = *stage_movies_,
                                                               .classes = classes_,
                                                               .log = log_});
  return true;
}

void DesktopRoot::warm_up_compositor(double scale) {
  // The log is the main thread's: what the compositor says meanwhile waits for the window.
  if (log_.enabled()) early_log_.set_sink([this](std::string_view line) { early_lines_.emplace_back(line); });
  try {
    early_compositor_ = std::async(std::launch::async, [this, scale] {
      auto compositor = std::make_unique<media::sdl::Compositor>(package_, early_log_);
      compositor->expect_scale(scale);
      compositor->warm_up(*launcher_);
      // The sound opens right after the window: its library is loaded here meanwhile.
      media::sdl::MixerSound::open_library();
      return compositor;
    });
  } catch (const std::system_error&) {
    // No thread to be had: the renderer makes its compositor itself.
  }
}

std::unique_ptr<media::sdl::Compositor> DesktopRoot::take_early_compositor() {
  if (!early_compositor_.valid()) return nullptr;
  std::unique_ptr<media::sdl::Compositor> compositor = early_compositor_.get();
  for (const std::string& line : early_lines_) log_.pass_on(line);
  early_lines_.clear();
  // From here on the compositor draws on the main thread, and says what it says straight away.
  if (log_.enabled())
    early_log_.set_sink([this](std::string_view line) { log_.pass_on(line); });
  else
    early_log_.set_sink({});
  return compositor;
}

void DesktopRoot::show_launcher() { stage_->show_root_movie(launcher_); }

std::unique_ptr<media::sdl::WindowRenderer> DesktopRoot::make_renderer(bool gl) {
  std::unique_ptr<media::sdl::WindowRenderer> renderer = backends_.make_renderer(gl, take_early_compositor());
  // The loader's thread rasterises a screen's pictures for this renderer as the screen loads.
  movies_->prepare_with(renderer->movie_preparer());
  return renderer;
}

EventLoop DesktopRoot::loop(media::sdl::WindowRenderer& renderer) {
  EventLoop loop(*stage_, window(), renderer, sound(), platform(), *stage_movies_);
  loop.after_first_frame([movies = stage_movies_.get()] { movies->release(); });
  return loop;
}

}  // namespace course_app
