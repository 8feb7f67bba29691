#pragma once

#include <cstdint>
#include <memory>

#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/publisher_settings.hpp"
#include "web/web_movie_source.hpp"
#include "web/web_platform.hpp"
#include "web/web_sound.hpp"

namespace media {
class Log;
class Stage;
}  // namespace media

namespace course_web {

// The course's parts in a browser tab: the package the site serves under content/, WebAudio
// sound, the tab's platform, the fetching movie source and every behaviour class, on the
// publisher's launcher. Nothing can be read at once in a browser, so the launcher is fetched
// like any other movie: start() asks for it, and poll_launcher(), once a frame, takes what its
// load produced until the launcher shows (the stage takes its size and frame rate from it) or
// can't be read.
class WebRoot {
 public:
  enum class Launcher { Loading, Shown, Failed };

  explicit WebRoot(media::Log& log);
  ~WebRoot();
  WebRoot(const WebRoot&) = delete;
  WebRoot& operator=(const WebRoot&) = delete;

  void start();
  Launcher poll_launcher();
  Launcher launcher() const { return launcher_; }

  media::Stage& stage() { return *stage_; }
  const media::ContentPackage& package() const { return package_; }
  media::web::WebSound& sound() { return sound_; }
  media::web::WebPlatform& platform() { return platform_; }
  media::web::WebMovieSource& movies() { return movies_; }
  media::Log& log() const { return log_; }

 private:
  // The launcher's load, apart from the tickets of the stage's slots (which count from 1).
  static constexpr std::uint64_t kLauncherTicket = std::uint64_t{1} << 62;

  media::Log& log_;
  media::PublisherSettings publisher_;
  media::ContentPackage package_;
  media::ClassRegistry classes_;
  media::web::WebSound sound_;
  media::web::WebPlatform platform_;
  // After the sound: the movies it hands out tell the sound when they are gone.
  media::web::WebMovieSource movies_;
  Launcher launcher_ = Launcher::Loading;
  // Last, so it goes first: its clips hold channels and loads of the parts above.
  std::unique_ptr<media::Stage> stage_;
};

}  // namespace course_web
