/*
 * Puts the browser tab's parts together and brings the launcher movie up without ever blocking.
 * The constructor builds the stage last because it is handed every other part. start() either asks
 * movies_ for the launcher or settles on Failed at once, and poll_launcher() then turns load
 * events into launcher_, which stays put once it has left Loading.
 */
#include "web/web_root.hpp"

#include <string>

#include "app/built_publisher.hpp"
#include "app/course_classes.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/stage.hpp"

namespace course_web {

namespace {
// Where the site serves the package, beside index.html.
constexpr const char* kPackageFolder = "content";
}  // namespace

WebRoot::WebRoot(media::Log& log)
    : log_(log),
      publisher_(course_app::built_publisher()),
      package_(kPackageFolder),
      sound_(log),
      platform_(log, sound_),
      movies_(classes_, {.released = [this](media::MovieId movie) { sound_.movie_released(movie); },
                         .sound_refused = [this](media::MovieId movie, const std::string& file) {
                           sound_.refused_with_movie(movie, file);
                         }}) {
  // The registry is filled before the stage is built and before start() can ask for a movie.
  course_app::register_course_classes(classes_);
  stage_ = std::make_unique<media::Stage>(media::StageServices{.publisher = publisher_,
                                                               .package = package_,
                                                               .sound = sound_,
                                                               .platform = platform_,
                                                               .movies = movies_,
                                                               .classes = classes_,
                                                               .log = log_});
}

WebRoot::~WebRoot() {
  // The stage goes first, then whatever its movies still held.
  stage_.reset();
}

void WebRoot::start() {
  const std::string& name = publisher_.launcher_movie;
  // A name that doesn't resolve inside the package fails here with no load begun, so the first
  // poll_launcher() already returns Failed.
  if (!media::ContentPackage::resolve("", name)) {
    log_.line("the launcher movie \"" + name + "\" lies outside the package");
    launcher_ = Launcher::Failed;
    return;
  }
  movies_.start(kLauncherTicket, name);
}

WebRoot::Launcher WebRoot::poll_launcher() {
  if (launcher_ != Launcher::Loading) return launcher_;
  // Taking events stops once the launcher is settled, since the early return above leaves later
  // ones in movies_. Kinds other than Complete and Failed change nothing, so the state stays
  // Loading.
  for (auto& e : movies_.take_events()) {
    if (e.ticket != kLauncherTicket) continue;
    if (e.kind == media::LoadEvent::Kind::Complete) {
      for (const auto& w : e.warnings) log_.line(w);
      // A movie that loaded can still fail here: without a root symbol there is nothing to show.
      launcher_ = stage_->show_root_movie(e.movie) ? Launcher::Shown : Launcher::Failed;
      if (launcher_ == Launcher::Failed) log_.line("the launcher movie \"" + e.movie->path + "\" has no root symbol");
    } else if (e.kind == media::LoadEvent::Kind::Failed) {
      log_.line("the launcher movie \"" + publisher_.launcher_movie + "\" can't be read from " +
                package_.movie_file(publisher_.launcher_movie).string() + ": " + e.error);
      launcher_ = Launcher::Failed;
    }
  }
  return launcher_;
}

}  // namespace course_web
