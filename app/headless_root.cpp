/*
 * Builds a stage on real sound and loader backends and moves it on by hand, with no event loop. A
 * movie is read and shown as the root, finish_loads hands over what the loader thread brings, and
 * tick and settle advance the clock by fixed steps of one frame, whatever time really passed.
 */
#include "app/headless_root.hpp"

#include <chrono>
#include <thread>
#include <utility>

#include "app/course_classes.hpp"
#include "app/top_movie.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"

namespace course_app {

HeadlessRoot::HeadlessRoot(const std::filesystem::path& content, media::PublisherSettings publisher, media::Log& log,
                           std::string program)
    : log_(log),
      package_(content),
      sound_(package_, log),
      platform_(log, std::move(program)),
      movies_(package_, log) {
  register_course_classes(classes_);
  // Made in the body, once the registry it is given has been filled.
  stage_ = std::make_unique<media::Stage>(media::StageServices{.publisher = std::move(publisher),
                                                               .package = package_,
                                                               .sound = sound_,
                                                               .platform = platform_,
                                                               .movies = movies_,
                                                               .classes = classes_,
                                                               .log = log_});
}

std::shared_ptr<media::Clip> HeadlessRoot::open(const std::string& movie_name, std::string& error) {
  auto movie = read_top_movie(package_, movie_name, log_, error);
  return movie ? show(movie) : nullptr;
}

std::shared_ptr<media::Clip> HeadlessRoot::open_launcher(std::string& error) {
  return open(stage_->publisher().launcher_movie, error);
}

std::shared_ptr<media::Clip> HeadlessRoot::show(const std::shared_ptr<const media::Movie>& movie) {
  return stage_->show_root_movie(movie);
}

void HeadlessRoot::finish_loads() {
  for (int waited = 0; waited < 60000; ++waited) {
    // Delivery comes before the check, so loads that a delivered movie asks for still count as
    // busy. Giving up returns with no sign to the caller.
    stage_->deliver_loads();
    if (!movies_.busy()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void HeadlessRoot::tick(int frames) {
  for (int i = 0; i < frames; ++i) stage_->tick(1.0 / stage_->settings().fps);
}

void HeadlessRoot::settle() {
  // At 24 frames a second this allows 1440 ticks. If nothing moves at the start, finish_loads is
  // never reached and waiting loads stay waiting.
  const int most = static_cast<int>(stage_->settings().fps * 60);
  for (int i = 0; i < most && stage_->animating(); ++i) {
    finish_loads();
    tick();
  }
}

}  // namespace course_app
