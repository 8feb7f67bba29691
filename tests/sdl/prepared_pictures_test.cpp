/*
 * Checks that pictures rasterised ahead of the first frame are the ones that frame needs, at the
 * scale it needs, and that they come out pixel for pixel like those made while drawing. A
 * compositor is told its scale, then fed by a loader thread through its preparer or by a direct
 * warm-up. What that makes waits in a store until a draw takes it, so the tests read the store's
 * count before the draw and the adopted and rasterised counters after it. The last test drives the
 * store alone, with made-up rasters, to pin its limits.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/movie_file.hpp"
#include "media/sdl/compositor.hpp"
#include "media/sdl/picture_preparer.hpp"
#include "media/sdl/prepared_rasters.hpp"
#include "media/sdl/software_canvas.hpp"
#include "media/testing/driver.hpp"
#include "media/threaded_movie_source.hpp"
#include "scratch_package.hpp"

namespace {

using media::sdl::CompositeRaster;
using media::sdl::PreparedRasters;

std::string circle_svg(const char* colour) {
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="18" fill=")") +
         colour + R"("/></svg>)";
}

// A 400 x 300 screen of pictures: one shown twice at its own size, one inside a symbol shown at
// twice its size, one hidden, one broken; drawn on a 600 x 450 canvas, at 1.5.
struct PreparedScreen : ::testing::Test {
  // Declared before the package, which takes this folder's root when it is built; destruction runs
  // the other way, so the folder outlives the package.
  sdl_test::ScratchPackage scratch{"prepared"};
  media::ContentPackage package{scratch.root()};
  media::Log log;

  void SetUp() override {
    scratch.write("pics/a.svg", circle_svg("#e04080"));
    scratch.write("pics/b.svg", circle_svg("#40a0e0"));
    scratch.write("pics/hidden.svg", circle_svg("#40e080"));
    // Not well-formed XML on purpose: the movie must still load and the other pictures still be
    // prepared.
    scratch.write("pics/broken.svg", "<svg this is not");
    scratch.write("main.movie", R"({
  "format": "course-movie", "version": 1,
  "stage": { "width": 400, "height": 300, "fps": 24, "background": "#ffffff" },
  "root": "Root",
  "symbols": {
    "Root": { "children": [
      { "image": { "path": "pics/a.svg", "width": 40, "height": 40 }, "x": 10, "y": 10 },
      { "image": { "path": "pics/a.svg", "width": 40, "height": 40 }, "x": 100, "y": 10 },
      { "symbol": "Big", "x": 200, "y": 100, "scale_x": 2, "scale_y": 2 },
      { "image": { "path": "pics/hidden.svg", "width": 40, "height": 40 }, "x": 10, "y": 200, "visible": false },
      { "image": { "path": "pics/broken.svg", "width": 40, "height": 40 }, "x": 300, "y": 200 }
    ] },
    "Big": { "children": [ { "image": { "path": "pics/b.svg", "width": 40, "height": 40 } } ] }
  }
})");
  }

  // Loads the movie on a real loader thread with the compositor's preparer, as the program does.
  std::shared_ptr<const media::Movie> load_prepared(media::sdl::Compositor& compositor) {
    media::ThreadedMovieSource source(package, log);
    // Handed over before the load starts, so that the load has the preparer from its beginning.
    source.prepare_with(compositor.movie_preparer());
    source.start(1, "main");
    std::shared_ptr<const media::Movie> movie;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for both the movie and an idle source, since callers count prepared rasters as soon as
    // this returns. A load that never completes leaves the movie null and runs to the 30 second
    // limit, where the caller's null check fails instead of the test hanging.
    while ((source.busy() || !movie) && std::chrono::steady_clock::now() < give_up) {
      for (auto& e : source.take_events())
        if (e.kind == media::LoadEvent::Kind::Complete) movie = e.movie;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return movie;
  }
};

}  // namespace

TEST_F(PreparedScreen, PicturesArriveRasterisedAtTheScaleTheyShowAndTheFirstFrameMakesNone) {
  media::testing::Driver driver(scratch.root());
  // The driver opens its own copy of the movie, apart from the one load_prepared reads. That the
  // draw below still adopts the rasters shows they are matched without sharing a movie object.
  ASSERT_NE(driver.open("main"), nullptr);
  media::sdl::SoftwareCanvas prepared(600, 450, driver.package(), driver.stage().log());
  media::sdl::SoftwareCanvas plain(600, 450, driver.package(), driver.stage().log());
  ASSERT_TRUE(prepared.ok() && plain.ok());
  media::sdl::Compositor& compositor = *prepared.compositor();
  // 600 / 400 and 450 / 300 both give 1.5. This has to come before the load, as nothing is
  // prepared while the scale is unknown.
  compositor.expect_scale(prepared.viewport(driver.stage()).scale);

  ASSERT_NE(load_prepared(compositor), nullptr);
  // a at 1.5 (once for its two clips) and b at 3; the hidden one waits for its showing, the
  // broken one for the main thread to say what is wrong with it.
  EXPECT_EQ(compositor.prepared().count(), 2u);

  prepared.draw(driver.stage());
  // The two adopted are a at 1.5, shared by its two clips, and b at 2 x 1.5 = 3.
  EXPECT_EQ(compositor.rasters().adopted(), 2u);
  EXPECT_EQ(compositor.rasters().rasterised(), 1u) << "only the broken picture is tried on the main thread";
  EXPECT_EQ(compositor.prepared().count(), 0u) << "all taken";
  EXPECT_TRUE(driver.log_contains("picture pics/broken.svg can't be drawn")) << ::testing::PrintToString(driver.log());

  plain.draw(driver.stage());
  // Compared exactly, without a tolerance. ASSERT stops at the first difference, where EXPECT
  // could report up to 270,000 of them.
  for (int y = 0; y < 450; ++y)
    for (int x = 0; x < 600; ++x)
      ASSERT_EQ(prepared.pixel(x, y), plain.pixel(x, y)) << "at " << x << "," << y << ": prepared against drawn here";
}

// The program's launcher: its compositor is made and warmed up on a helper thread while the
// window opens, before any stage exists.
TEST_F(PreparedScreen, AWarmedUpCompositorTakesItsPicturesAndDrawsTheFirstFrameAsAColdOne) {
  scratch.write("launcher.movie", R"({
  "format": "course-movie", "version": 1,
  "stage": { "width": 400, "height": 300, "fps": 24, "background": "#fff8e0" },
  "root": "Root",
  "symbols": {
    "Root": { "children": [
      { "image": { "path": "pics/a.svg", "width": 40, "height": 40 }, "x": 180, "y": 40, "scale_x": 2, "scale_y": 2 },
      { "text": { "text": "My course", "size": 36, "color": "#202040", "width": 300, "height": 50, "align": "center" }, "x": 50, "y": 150, "scale_x": 0.5 },
      { "symbol": "Label", "x": 150, "y": 220 }
    ] },
    "Label": { "children": [ { "text": { "text": "0%", "size": 20, "color": "#202040", "width": 100, "height": 30, "bold": true } } ] }
  }
})");
  const auto read = media::load_movie_file(package, "launcher");
  ASSERT_NE(read.movie, nullptr) << read.error;
  // Texts come in the order the screen shows them, with the one inside the Label symbol last.
  // Their scale is the clip's own: 0.5 here, without the window's 1.5.
  const auto texts = media::sdl::PicturePreparer::texts_shown(*read.movie);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text->text, "My course");
  EXPECT_EQ(texts[0].sx, 0.5);
  EXPECT_EQ(texts[1].text->text, "0%");

  media::testing::Driver driver(scratch.root());
  ASSERT_NE(driver.open("launcher"), nullptr);
  media::sdl::SoftwareCanvas warm(600, 450, driver.package(), driver.stage().log());
  media::sdl::SoftwareCanvas cold(600, 450, driver.package(), driver.stage().log());
  ASSERT_TRUE(warm.ok() && cold.ok());
  media::sdl::Compositor& compositor = *warm.compositor();
  compositor.expect_scale(1.5);
  // The helper works on the compositor by reference, so it is joined before this thread touches
  // the compositor again; the counters below are then read without a race.
  std::thread helper([&] { compositor.warm_up(*read.movie); });
  helper.join();
  // Only the picture waits in the store, to be adopted by the first draw. The texts count as
  // rasterised straight away and never pass through the store.
  EXPECT_EQ(compositor.prepared().count(), 1u);
  EXPECT_EQ(compositor.rasters().rasterised(), 2u) << "the two texts, drawn on the helper thread";

  warm.draw(driver.stage());
  EXPECT_EQ(compositor.rasters().adopted(), 1u) << "the picture drawn on the helper thread";
  EXPECT_EQ(compositor.rasters().rasterised(), 2u) << "the first frame finds both texts made";
  cold.draw(driver.stage());
  for (int y = 0; y < 450; ++y)
    for (int x = 0; x < 600; ++x)
      ASSERT_EQ(warm.pixel(x, y), cold.pixel(x, y)) << "at " << x << "," << y << ": warmed up against cold";

  // A window that came at another scale than planned: what was made for the plan goes.
  media::sdl::Compositor planned_wrong(package, log);
  // Stands alone without a canvas: warming up needs only a package, a log and a scale.
  planned_wrong.expect_scale(2);
  planned_wrong.warm_up(*read.movie);
  EXPECT_EQ(planned_wrong.prepared().count(), 1u);
  planned_wrong.expect_scale(1.5);
  EXPECT_EQ(planned_wrong.prepared().count(), 0u);
}

TEST_F(PreparedScreen, NothingIsPreparedBeforeTheScaleIsKnownAndAChangeOfScaleDropsIt) {
  media::sdl::Compositor compositor(package, log);
  // The load itself succeeds without a scale; only the preparing is skipped.
  ASSERT_NE(load_prepared(compositor), nullptr);
  EXPECT_EQ(compositor.prepared().count(), 0u) << "no window yet: no scale to rasterise at";
  compositor.expect_scale(1.5);
  // A fresh load on the same compositor, now with a scale, prepares a at 1.5 and b at 3.
  ASSERT_NE(load_prepared(compositor), nullptr);
  EXPECT_EQ(compositor.prepared().count(), 2u);
  compositor.expect_scale(2);
  EXPECT_EQ(compositor.prepared().count(), 0u) << "made for the old scale";
}

namespace {
// Makes an opaque one-colour square, with the same step on both axes; take() must be given those
// steps to get it back. At 4 bytes a pixel, side 10 is 400 bytes and side 512 is exactly 1 MiB.
// The colour is never looked at.
std::shared_ptr<const CompositeRaster> raster_of(int side, int step) {
  media::sdl::Bitmap b;
  b.width = b.height = side;
  b.pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0xff336699u);
  return std::make_shared<const CompositeRaster>(media::RasterFrame::of({0, 0, double(side), double(side)}, 1, 1),
                                                 std::move(b), step, step);
}
}  // namespace

TEST(PreparedRasters, KeepsWithinItsBytesAndItsLastMoviesAndGivesOnlyTheExactScale) {
  PreparedRasters store;
  store.set_scale(1.5);
  const std::uint64_t first = store.begin_batch();
  store.put(first, "I:a", raster_of(10, 4), 1.5);
  store.put(first, "I:old", raster_of(10, 4), 1.0);
  EXPECT_EQ(store.count(), 1u) << "one planned at another scale is not kept";
  // A take that misses must leave the raster in place, or the exact one on the next line would
  // find nothing.
  EXPECT_EQ(store.take("I:a", 5, 5), nullptr) << "a near scale is not the one asked for";
  EXPECT_NE(store.take("I:a", 4, 4), nullptr);
  EXPECT_EQ(store.take("I:a", 4, 4), nullptr) << "taken once";

  // Rasters of 1 MiB each: the budget keeps the newest.
  const std::uint64_t big = store.begin_batch();
  const std::size_t fit = PreparedRasters::kBudget / (std::size_t{1} << 20);
  // Three more than fit, so I:0, I:1 and I:2 are pushed out and I:3 up to I:(fit + 2) stay. The
  // store was empty before, as I:a has been taken.
  for (std::size_t i = 0; i < fit + 3; ++i) store.put(big, "I:" + std::to_string(i), raster_of(512, 0), 1.5);
  EXPECT_LE(store.bytes(), PreparedRasters::kBudget);
  EXPECT_EQ(store.count(), fit);
  EXPECT_EQ(store.take("I:0", 0, 0), nullptr) << "the oldest went";
  EXPECT_NE(store.take("I:" + std::to_string(fit + 2), 0, 0), nullptr);

  // A movie whose screen never showed: its rasters go once a few more have been prepared.
  for (std::uint64_t i = 0; i + 1 < PreparedRasters::kBatches; ++i) store.begin_batch();
  EXPECT_GT(store.count(), 0u);
  store.begin_batch();
  EXPECT_EQ(store.count(), 0u);
  EXPECT_EQ(store.bytes(), 0u);
}
