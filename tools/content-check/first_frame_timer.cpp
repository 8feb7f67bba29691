#include "tools/content-check/first_frame_timer.hpp"

#include <chrono>
#include <vector>

#include "media/log.hpp"
#include "media/movie_source.hpp"
#include "media/platform.hpp"
#include "media/sdl/compositor.hpp"
#include "media/sound.hpp"
#include "media/stage.hpp"
#include "tools/content-check/course_classes.hpp"

namespace content_check {

namespace {

// The checker plays nothing: a sound asked for starts no channel.
class NoSound : public media::SoundBackend {
 public:
  media::ChannelId play(const std::string&, media::MovieId, bool, media::SoundBytes) override { return 0; }
  void stop(media::ChannelId) override {}
  void stop_all() override {}
  void stop_movie(media::MovieId) override {}
  bool playing(media::ChannelId) const override { return false; }
};

// Nor does it open anything or leave.
class NoPlatform : public media::Platform {
 public:
  void full_screen() override {}
  void open_address(const std::string&) override {}
  void new_mail(const std::string&) override {}
  void quit() override {}
};

// A movie that the one timed starts loading is another movie's cost: it never arrives.
class NoLoads : public media::MovieSource {
 public:
  void start(std::uint64_t, std::string) override {}
  void cancel(std::uint64_t) override {}
  bool busy() const override { return false; }

 private:
  // An empty list on every call means the stage never hears of a load finishing or failing.
  std::vector<media::LoadEvent> take(const media::ProgressListened&) override { return {}; }
};

}  // namespace

double FirstFrameTimer::milliseconds(const std::shared_ptr<const media::Movie>& movie,
                                     const media::StageSettings& settings) {
  if (!warmed_) {
    // Set before the call below, which enters this same method: the inner call then skips this
    // block, where otherwise it would recurse without end. Its result is thrown away.
    warmed_ = true;
    milliseconds(movie, settings);
  }
  media::Log log;   // the movie checks say what is wrong; here nothing is written
  // The services are declared before the stage that is given them, so they are destroyed after it.
  NoSound sound;
  NoPlatform platform;
  NoLoads loads;
  media::Stage stage(media::StageServices{.publisher = {},
                                          .package = package_,
                                          .sound = sound,
                                          .platform = platform,
                                          .movies = loads,
                                          .classes = course_classes(),
                                          .log = log});
  stage.set_settings(settings);
  media::sdl::Compositor compositor(package_, log);
  // The cast widens the product before it is computed: 1920 * 1080 makes 2,073,600 pixels. At 4
  // bytes each, a row of the target below takes 7680 bytes.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kOutputWidth) * kOutputHeight);
  const media::sdl::PixelTarget target{pixels.data(), kOutputWidth, kOutputHeight, kOutputWidth * 4};

  // steady_clock never runs backwards, so a change of the system time can't spoil the figure.
  const auto start = std::chrono::steady_clock::now();
  stage.show_root_movie(movie);
  compositor.draw(stage, media::Viewport::fit(stage.settings().width, stage.settings().height, kOutputWidth, kOutputHeight),
                  target);
  const auto end = std::chrono::steady_clock::now();
  // A duration in double keeps the fraction: 12,345,000 ns becomes 12.345 ms.
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace content_check
