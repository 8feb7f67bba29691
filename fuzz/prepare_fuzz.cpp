// libFuzzer target: the pictures of a movie prepared on the loader's thread (PicturePreparer,
// PreparedRasters), as the program prepares a screen while the last one still shows. The input
// is a scale byte, the movie, then up to four pictures, each piece after the line "--8<--":
// they become pics/a.svg, pics/b.png, pics/c.svg and pics/d.png beside the movie. The movie is
// loaded on a real loader thread with the compositor's preparer, at an output scale the first
// byte chooses, sometimes changed while the load runs (which drops what was prepared for the
// old one); then drawn.
//
// The oracle: a screen drawn from prepared rasters is the screen drawn without them. A pixel
// that differs aborts with its place and both colours.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "fuzz/byte_reader.hpp"
#include "fuzz/scratch_package.hpp"
#include "media/log.hpp"
#include "media/sdl/compositor.hpp"
#include "media/sdl/software_canvas.hpp"
#include "media/stage.hpp"
#include "media/testing/driver.hpp"
#include "media/threaded_movie_source.hpp"

namespace {

constexpr std::string_view kPictures[] = {"scene/pics/a.svg", "scene/pics/b.png", "scene/pics/c.svg",
                                          "scene/pics/d.png"};
// Canvas sizes, so the stage shows at several scales (and the pictures are prepared at them).
constexpr int kSizes[][2] = {{160, 120}, {320, 240}, {90, 200}, {400, 150}};

const fuzz::ScratchPackage& package() {
  static const fuzz::ScratchPackage p("prepare");
  return p;
}

// Loads the movie with the preparer on a loader thread, as the program does; false when the
// movie did not load (then there is nothing to draw).
bool load_prepared(const media::ContentPackage& content, media::sdl::Compositor& compositor, double later_scale) {
  media::Log quiet;
  media::ThreadedMovieSource source(content, quiet);
  source.prepare_with(compositor.movie_preparer());
  source.start(1, "scene/main");
  bool loaded = false, rescaled = later_scale <= 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (source.busy() && std::chrono::steady_clock::now() < give_up) {
    if (!rescaled) {
      compositor.expect_scale(later_scale);
      rescaled = true;
    }
    for (auto& e : source.take_events())
      if (e.kind == media::LoadEvent::Kind::Complete) loaded = true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  for (auto& e : source.take_events())
    if (e.kind == media::LoadEvent::Kind::Complete) loaded = true;
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const auto& pkg = package();
  const auto pieces = fuzz::ByteReader::split(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                                              "\n--8<--\n");
  pkg.write("scene/main.movie", pieces[0]);
  for (std::size_t i = 0; i < std::size(kPictures); ++i)
    pkg.write(kPictures[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string_view());

  media::testing::Driver driver(pkg.root());
  if (!driver.open("scene/main")) return 0;
  const auto [width, height] = kSizes[choice % std::size(kSizes)];
  media::sdl::SoftwareCanvas prepared(width, height, driver.package(), driver.stage().log());
  media::sdl::SoftwareCanvas plain(width, height, driver.package(), driver.stage().log());
  if (!prepared.ok() || !plain.ok()) return 0;
  media::sdl::Compositor& compositor = *prepared.compositor();
  const double scale = prepared.viewport(driver.stage()).scale;
  compositor.expect_scale(scale);
  // One load in four changes the scale while it runs.
  const double later = (choice >> 2) % 4 == 1 ? scale * 1.5 : 0;
  if (!load_prepared(driver.package(), compositor, later)) return 0;

  prepared.draw(driver.stage());
  plain.draw(driver.stage());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (prepared.pixel(x, y) != plain.pixel(x, y)) {
        std::fprintf(stderr, "prepare_fuzz: at %d,%d: %06x drawn from prepared rasters, %06x drawn without\n", x, y,
                     prepared.pixel(x, y), plain.pixel(x, y));
        std::abort();
      }
  return 0;
}
