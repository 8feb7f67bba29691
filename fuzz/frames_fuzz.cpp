// libFuzzer target: the sample course played by a click script, as in the screens target, with
// every frame drawn by both of the program's drawing paths: the compositor (the default
// window's), which redraws only what changed, and the scene renderer of the GL window on SDL's
// software renderer. Behaviours, tweens, timelines and loads all run between the frames.
//
// The oracle: after every frame at rest the compositor's picture, built up from the frames
// before it, must be the picture a fresh compositor draws of the same stage at once. While a
// tween runs, a raster made at another of its scales may be drawn scaled (by design: a tween
// must not rasterise at every frame), so the frame is held against the same compositor redrawn
// whole instead, where anything its damage missed shows. A pixel that differs aborts with its
// place and both colours, so the script that made the difference is kept.
//
// The package is $COURSE_FUZZ_CONTENT, else the sample course of the normal build.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/built_publisher.hpp"
#include "app/course_classes.hpp"
#include "fuzz/byte_reader.hpp"
#include "fuzz/course_launcher.hpp"
#include "media/clip.hpp"
#include "media/sdl/software_canvas.hpp"
#include "media/stage.hpp"
#include "media/testing/driver.hpp"

namespace {

constexpr int kMaxSteps = 24;
constexpr int kMaxFrames = 240;
// Small canvases keep a frame quick; the stage is drawn scaled down, as in a small window.
constexpr int kWidth = 200;
constexpr int kHeight = 150;

// Both drawing paths over one stage, and the check of the compositor against a fresh drawing.
class Frames {
 public:
  explicit Frames(media::testing::Driver& driver)
      : driver_(driver),
        incremental_(kWidth, kHeight, driver.package(), driver.stage().log()),
        renderer_(kWidth, kHeight, driver.package(), driver.stage().log(),
                  media::sdl::SoftwareCanvas::Engine::Renderer) {}

  bool ok() const { return incremental_.ok() && renderer_.ok(); }
  int drawn() const { return drawn_; }

  // One frame of the clock, drawn.
  void tick() {
    driver_.tick(1);
    draw();
  }
  void draw() {
    ++drawn_;
    incremental_.draw(driver_.stage());
    renderer_.draw(driver_.stage());
    if (driver_.stage().tweens().active()) {
      std::vector<std::uint32_t> drawn(static_cast<std::size_t>(kWidth) * kHeight);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) drawn[static_cast<std::size_t>(y) * kWidth + x] = incremental_.pixel(x, y);
      incremental_.compositor()->damage_all();
      incremental_.draw(driver_.stage());
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          if (incremental_.pixel(x, y) != drawn[static_cast<std::size_t>(y) * kWidth + x])
            fail("the same compositor redrawn whole", x, y, drawn[static_cast<std::size_t>(y) * kWidth + x],
                 incremental_.pixel(x, y));
      return;
    }
    media::sdl::SoftwareCanvas fresh(kWidth, kHeight, driver_.package(), driver_.stage().log());
    if (!fresh.ok()) return;
    fresh.draw(driver_.stage());
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (incremental_.pixel(x, y) != fresh.pixel(x, y))
          fail("a fresh drawing", x, y, incremental_.pixel(x, y), fresh.pixel(x, y));
  }

 private:
  [[noreturn]] void fail(const char* against, int x, int y, std::uint32_t in_steps, std::uint32_t other) const {
    std::fprintf(stderr, "frames_fuzz: frame %d: the compositor's picture differs from %s at %d,%d: %06x drawn in steps, %06x\n",
                 drawn_, against, x, y, in_steps, other);
    std::abort();
  }

  media::testing::Driver& driver_;
  media::sdl::SoftwareCanvas incremental_;
  media::sdl::SoftwareCanvas renderer_;
  int drawn_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::require_launcher("frames_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  media::testing::Driver driver(fuzz::content_folder(), course_app::register_course_classes,
                                course_app::built_publisher());
  if (!driver.open_launcher()) return 0;
  Frames frames(driver);
  if (!frames.ok()) return 0;
  driver.settle();
  frames.draw();
  const media::Stage& stage = driver.stage();
  for (int step = 0; step < kMaxSteps && !in.empty() && frames.drawn() < kMaxFrames; ++step) {
    const double w = stage.settings().width, h = stage.settings().height;
    switch (in.byte() % 5) {
      case 0:
        driver.click_at({in.fraction() * w, in.fraction() * h});
        break;
      case 1: {
        std::vector<const media::Clip*> clips;
        fuzz::collect_clickable(stage.root(), clips);
        if (!clips.empty()) driver.click(*clips[in.byte() % clips.size()]);
        break;
      }
      case 2:
        // A roll-over, which starts the buttons' scale tweens, and a roll-out some frames later.
        driver.move_to({in.fraction() * w, in.fraction() * h});
        break;
      case 3: {
        const media::Point from{in.fraction() * w, in.fraction() * h};
        const media::Point by{in.step() * 4.0, in.step() * 4.0};
        driver.press_at(from);
        for (int i = 1; i <= 4; ++i) {
          driver.move_to({from.x + by.x * i / 4, from.y + by.y * i / 4});
          frames.tick();
        }
        driver.release_at({from.x + by.x, from.y + by.y});
        break;
      }
      case 4:
        driver.roll_out();
        break;
    }
    driver.settle();
    // A wait of some frames, each drawn: tweens run, timelines play, loads arrive.
    const int wait = 1 + in.byte() % 24;
    for (int f = 0; f < wait; ++f) {
      frames.tick();
      driver.settle();
    }
  }
  return 0;
}
