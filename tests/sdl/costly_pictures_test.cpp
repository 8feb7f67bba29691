// Pictures that cost much to draw, or to hold: a costly raster is kept when its screen goes and
// stands in for nearby scales while its picture grows and shrinks, so a screen shown again or a
// picture pressed again draws nothing anew; what a screen's pictures hold is bounded, and goes
// when the screen goes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "media/clip.hpp"
#include "media/compose/raster_cache.hpp"
#include "media/content_package.hpp"
#include "media/loader_slot.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/sdl/composite_raster.hpp"
#include "media/sdl/picture_library.hpp"
#include "media/sdl/software_canvas.hpp"
#include "media/stage.hpp"
#include "media/testing/driver.hpp"
#include "media/threaded_movie_source.hpp"
#include "scratch_package.hpp"

namespace {

using media::RasterCache;
using media::sdl::CompositeRaster;

// A square raster of `side` pixels made to the plan.
std::shared_ptr<const CompositeRaster> square(const RasterCache::Plan& plan, int side) {
  media::sdl::Bitmap b;
  b.width = b.height = side;
  b.pixels.assign(static_cast<std::size_t>(side) * side, 0xff2080c0u);
  b.premultiplied = true;
  return std::make_shared<const CompositeRaster>(media::RasterFrame::of(media::Rect{0, 0, 1.0 * side, 1.0 * side}, 1, 1),
                                                 std::move(b), plan.step_x, plan.step_y);
}

// Frames of a cache as a backend draws them: every request asked for, what is missing made at
// `side` pixels with the cost its graphic's name says ("costly..." 500 ms, the rest 1 ms).
struct Frames {
  RasterCache cache;
  static constexpr int kSide = 600;   // 1.4 MB a raster

  static RasterCache::Request at(const std::string& key, double scale, double end = 0) {
    return {key, scale, scale, end > 0 ? end : scale, end > 0 ? end : scale, {}};
  }
  // The ids of the rasters that served each request (made ones included).
  std::vector<std::uint64_t> frame(const std::vector<RasterCache::Request>& requests) {
    std::vector<std::shared_ptr<const media::DrawnRaster>> got;
    for (const auto& r : requests) got.push_back(cache.find(r));
    cache.evict();
    for (std::size_t i = 0; i < requests.size(); ++i)
      if (!got[i]) {
        const auto plan = RasterCache::plan(requests[i]);
        got[i] = cache.keep(plan, square(plan, kSide), requests[i].key.rfind("costly", 0) == 0 ? 500 : 1);
      }
    cache.next_frame();
    std::vector<std::uint64_t> ids;
    for (const auto& g : got) ids.push_back(g->id());
    return ids;
  }
};

// 200 KB of SVG: 20,000 small rectangles.
std::string crowded_svg(int count) {
  std::string rects;
  for (int i = 0; i < count; ++i)
    rects += "<rect x=\"" + std::to_string(i * 37 % 490) + "\" y=\"" + std::to_string(i * 91 % 490) +
             "\" width=\"5\" height=\"6\" fill=\"#" + std::to_string(100000 + i % 899999) + "\"/>";
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="500" height="500">)" + rects + "</svg>";
}

// Forty rectangles, each under its own 2000-px blur: a few hundred milliseconds to draw, far
// more than the 20 ms that make a picture costly, over a disc that shows.
std::string blurred_svg() {
  std::string rects;
  for (int i = 0; i < 40; ++i)
    rects += "<rect x=\"" + std::to_string(i * 7 % 100) + "\" y=\"" + std::to_string(i * 13 % 100) +
             "\" width=\"9\" height=\"9\" filter=\"url(#b)\"/>";
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128"><defs><filter id="b">)"
         R"(<feGaussianBlur stdDeviation="2000"/></filter></defs><circle cx="64" cy="64" r="60" fill="#f0c040"/>)"
         R"(<g fill="#3080c0">)" +
         rects + "</g></svg>";
}

std::string plain_svg(int i) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r=")" +
         std::to_string(5 + i) + R"(" fill="#40a0e0"/></svg>)";
}

std::string movie(const std::string& children, const std::string& more = {}) {
  return R"({"format": "course-movie", "version": 1, "stage": {"width": 1280, "height": 720},
             "root": "Root", "symbols": {"Root": {"children": [)" +
         children + "]}" + more + "}}";
}

// A poster-like picture: still on frame 1, growing and shrinking from frame 2 to 13 when pressed.
std::string pressed_picture(const std::string& name, const std::string& path) {
  return R"(, ")" + name + R"(": {"frames": 13, "stop": [1, 13], "children": [{"image": {"path": ")" + path +
         R"(", "width": 230, "height": 230}, "keys": [{"frame": 2, "scale_x": 1, "scale_y": 1},
         {"frame": 5, "scale_x": 1.12, "scale_y": 1.12}, {"frame": 8, "scale_x": 0.94, "scale_y": 0.94},
         {"frame": 13, "scale_x": 1, "scale_y": 1}]}]})";
}

double resident_mib() { return static_cast<double>(sdl_test::resident_bytes()) / (1 << 20); }

}  // namespace

TEST(CostlyRasters, ACostlyRasterOutlivesItsScreenWhereACheapOneGoes) {
  Frames f;
  const auto poster = f.frame({Frames::at("costly", 1), Frames::at("cheap", 1)});
  // Two other screens of ten cheap rasters each: 14 MB a screen, far over what unshown cheap
  // rasters may keep, the poster's the oldest of them.
  for (const char* screen : {"first", "second"}) {
    std::vector<RasterCache::Request> other;
    for (int i = 0; i < 10; ++i) other.push_back(Frames::at(screen + std::to_string(i), 1));
    f.frame(other);
  }
  const auto made = f.cache.rasterised();
  const auto again = f.frame({Frames::at("costly", 1), Frames::at("cheap", 1)});
  EXPECT_EQ(again[0], poster[0]) << "the costly raster was kept";
  EXPECT_NE(again[1], poster[1]) << "the cheap one went with its screen and was made again";
  EXPECT_EQ(f.cache.rasterised(), made + 1);
}

TEST(CostlyRasters, ACostlyRasterStandsInForNearbyScalesUntilOneHoldsStill) {
  struct Case {
    const char* what;
    std::vector<RasterCache::Request> frames;   // one request a frame, after the first at scale 1
    bool made_at_last;                           // the last frame made a raster of its own
  };
  std::vector<RasterCache::Request> growing;     // a pressed picture: a new scale every frame
  for (double s : {1.04, 1.08, 1.12, 1.06, 1.0, 0.94, 0.97, 1.0}) growing.push_back(Frames::at("costly", s));
  std::vector<RasterCache::Request> resting(RasterCache::kSettleFrames + 1, Frames::at("costly", 1.1));
  const std::vector<Case> cases{
      {"a keyed growth and shrink, each scale near 1", growing, false},
      {"a scale far from any it has (the window's changed)", {Frames::at("costly", 1.5)}, true},
      {"a tween to a far scale, while it runs", {Frames::at("costly", 1.2, 3.0), Frames::at("costly", 1.6, 3.0)}, false},
      {"a nearby scale it rests at for long enough", resting, true},
  };
  for (const auto& c : cases) {
    Frames f;
    const auto first = f.frame({Frames::at("costly", 1)});
    std::uint64_t last = 0;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      last = f.frame({c.frames[i]})[0];
      if (i + 1 < c.frames.size()) {
        EXPECT_EQ(last, first[0]) << c.what << ": frame " << i + 2 << " drew the raster it had";
      }
    }
    EXPECT_EQ(last != first[0], c.made_at_last) << c.what;
    EXPECT_EQ(f.cache.rasterised(), c.made_at_last ? 2u : 1u) << c.what;
  }
  // A cheap graphic takes every scale it is asked for, as before.
  Frames cheap;
  cheap.frame({Frames::at("cheap", 1)});
  cheap.frame({Frames::at("cheap", 1.04)});
  EXPECT_EQ(cheap.cache.rasterised(), 2u);
}

TEST(CostlyRasters, WhatScreensNoLongerShownHoldIsBounded) {
  Frames f;
  std::vector<RasterCache::Request> screen;
  for (int i = 0; i < 20; ++i) screen.push_back(Frames::at("costly" + std::to_string(i), 1));
  for (int i = 0; i < 20; ++i) screen.push_back(Frames::at("cheap" + std::to_string(i), 1));
  f.frame(screen);
  EXPECT_GT(f.cache.bytes(), std::size_t{50} << 20) << "what shows is all kept: 40 rasters";
  f.frame({Frames::at("costly19", 1)});
  f.frame({});
  f.frame({});
  EXPECT_LE(f.cache.bytes(), RasterCache::kUnshownBudget + RasterCache::kCostlyUnshownBudget);
  // The most recent costly ones are what stay.
  const auto made = f.cache.rasterised();
  f.frame({Frames::at("costly19", 1)});
  EXPECT_EQ(f.cache.rasterised(), made);
}

TEST(CostlyPictures, APosterShownAgainOrPressedAgainDrawsItsCostlyPictureNoMore) {
  sdl_test::ScratchPackage scratch{"costly-poster"};
  scratch.write("pics/blurred.svg", blurred_svg());
  scratch.write("poster.movie", movie(R"({"name": "btn0", "symbol": "Pic", "x": 100, "y": 100})",
                                      pressed_picture("Pic", "pics/blurred.svg")));
  std::string others;
  for (int i = 0; i < 8; ++i) {
    scratch.write("pics/plain" + std::to_string(i) + ".svg", plain_svg(i));
    others += std::string(i ? "," : "") + R"({"image": {"path": "pics/plain)" + std::to_string(i) +
              R"(.svg", "width": 600, "height": 600}})";
  }
  scratch.write("other.movie", movie(others));
  scratch.write("main.movie", movie(""));
  media::testing::Driver driver(scratch.root());
  media::sdl::SoftwareCanvas canvas(1280, 720, driver.package(), driver.stage().log());
  ASSERT_TRUE(canvas.ok());
  ASSERT_NE(driver.open("main"), nullptr);
  auto slot = driver.stage().create_loader_slot("");
  driver.stage().root().add_child(slot);
  const RasterCache& rasters = canvas.compositor()->rasters();
  auto show = [&](const char* screen) {
    slot->load(screen);
    driver.settle();
    canvas.draw(driver.stage());
  };
  auto press = [&] {
    slot->content()->child("btn0")->play_from(2);
    for (int i = 0; i < 13; ++i) {
      driver.tick();
      canvas.draw(driver.stage());
    }
  };

  show("poster");
  ASSERT_EQ(rasters.rasterised(), 1u) << "the poster's one picture";
  press();
  EXPECT_EQ(rasters.rasterised(), 1u) << "its growth and shrink drew the raster it had, scaled";
  show("other");
  EXPECT_EQ(rasters.rasterised(), 9u) << "the other screen's eight pictures";
  show("poster");
  press();
  EXPECT_EQ(rasters.rasterised(), 9u) << "shown and pressed again: the costly picture was not drawn again";
  show("main");
  EXPECT_LE(rasters.bytes(), RasterCache::kUnshownBudget + RasterCache::kCostlyUnshownBudget)
      << "what is not shown any more is bounded";
}

TEST(CostlyPictures, ABigDocumentIsLetGoOnceDrawnAndSmallOnesAreKeptWithinBounds) {
  sdl_test::ScratchPackage scratch{"kept-documents"};
  const std::string big = crowded_svg(30000);
  ASSERT_GT(big.size(), media::sdl::PictureLibrary::kKeptSourceBytes);
  scratch.write("pics/big.svg", big);
  std::vector<media::ImageGraphic> small;
  for (int i = 0; i < 200; ++i) {
    small.push_back({"pics/small" + std::to_string(i) + ".svg", 40, 40});
    scratch.write(small.back().path, crowded_svg(100) + "<!--" + std::to_string(i) + "-->");
  }
  media::ContentPackage package(scratch.root());
  media::Log log;
  std::vector<std::string> lines;
  log.set_sink([&](std::string_view l) { lines.emplace_back(l); });
  media::sdl::PictureLibrary library(package, log);
  const auto frame = media::RasterFrame::of(media::Rect{0, 0, 100, 100}, 1, 1);

  const auto drawn = library.rasterise({"pics/big.svg", 100, 100}, nullptr, frame);
  EXPECT_FALSE(drawn.empty());
  EXPECT_EQ(library.kept(), 0u) << "a document too big to keep beside others is let go once drawn";
  EXPECT_EQ(library.rasterise({"pics/big.svg", 100, 100}, nullptr, frame).pixels, drawn.pixels)
      << "and drawn the same the next time";

  for (const auto& image : small) EXPECT_FALSE(library.rasterise(image, nullptr, frame).empty()) << image.path;
  EXPECT_LE(library.kept(), media::sdl::PictureLibrary::kKeep);
  EXPECT_LE(library.kept_source_bytes(), media::sdl::PictureLibrary::kKeptSourceBytes);
  EXPECT_GT(library.kept(), 10u) << "the most recent ones stay parsed";
  EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST(CostlyPictures, AScreenOfBigDocumentsLoadedOnTheLoaderThreadHoldsLittleOnceItGoes) {
  sdl_test::ScratchPackage scratch{"big-documents"};
  std::string pictures;
  for (int i = 0; i < 4; ++i) {
    scratch.write("pics/crowd" + std::to_string(i) + ".svg", crowded_svg(60000) + "<!--" + std::to_string(i) + "-->");
    pictures += std::string(i ? "," : "") + R"({"image": {"path": "pics/crowd)" + std::to_string(i) +
                R"(.svg", "width": 230, "height": 230}, "x": )" + std::to_string(i * 300) + "}";
  }
  scratch.write("poster.movie", movie(pictures));
  media::testing::Driver driver(scratch.root());
  media::sdl::SoftwareCanvas canvas(1280, 720, driver.package(), driver.stage().log());
  ASSERT_TRUE(canvas.ok());
  canvas.compositor()->expect_scale(1);
  const double before = resident_mib();

  std::shared_ptr<const media::Movie> poster;
  {
    // As the program loads it: on a loader thread, its pictures prepared there.
    media::ThreadedMovieSource source(driver.package(), driver.stage().log());
    source.prepare_with(canvas.compositor()->movie_preparer());
    source.start(1, "poster");
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!poster && std::chrono::steady_clock::now() < give_up) {
      for (auto& e : source.take_events())
        if (e.kind == media::LoadEvent::Kind::Complete) poster = e.movie;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ASSERT_NE(poster, nullptr);
  auto shown = driver.stage().show_root_movie(poster);
  canvas.draw(driver.stage());
  EXPECT_EQ(canvas.compositor()->rasters().adopted(), 4u) << "the four pictures came from the loader thread";
  EXPECT_EQ(canvas.compositor()->rasters().rasterised(), 0u);

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peak = static_cast<double>(usage.ru_maxrss) / 1024;
  // Parsed side by side, the four documents took 410 MiB at the peak, and held it after.
  EXPECT_LT(peak - before, 250) << "the documents were parsed one at a time";

  driver.stage().root().remove_child(shown.get());
  shown.reset();
  poster.reset();
  driver.stage().release_retired();
  canvas.draw(driver.stage());
  EXPECT_LT(resident_mib() - before, 64) << "the screen gone, its documents are not held";
}
