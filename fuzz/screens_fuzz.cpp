// libFuzzer target: the program's screens on the sample course, driven by a click script
// decoded from the input. The launcher opens as the program opens it, with every behaviour
// class registered; then each step of the script is a click at a stage point, a click on one
// of the clips that take clicks, a wait, a drag, a drag of one clip onto another, or a pointer
// move. Loads are delivered after every step. Nothing a child can do with the mouse may crash.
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
#include "media/stage.hpp"
#include "media/testing/driver.hpp"

namespace {

constexpr int kMaxSteps = 48;
constexpr int kMaxTicks = 1500;

// Every named clip that shows, in tree order: the places a dragged clip may be dropped on.
void collect_named(const media::Clip& clip, std::vector<const media::Clip*>& out) {
  if (!clip.visible()) return;
  if (!clip.name().empty()) out.push_back(&clip);
  for (const auto& child : clip.children()) collect_named(*child, out);
}

const media::Clip* pick(std::vector<const media::Clip*> (*gather)(const media::Stage&), const media::Stage& stage,
                        std::uint8_t which) {
  auto clips = gather(stage);
  return clips.empty() ? nullptr : clips[which % clips.size()];
}
std::vector<const media::Clip*> clickable(const media::Stage& stage) {
  std::vector<const media::Clip*> out;
  fuzz::collect_clickable(stage.root(), out);
  return out;
}
std::vector<const media::Clip*> named(const media::Stage& stage) {
  std::vector<const media::Clip*> out;
  collect_named(stage.root(), out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::require_launcher("screens_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  media::testing::Driver driver(fuzz::content_folder(), course_app::register_course_classes,
                                course_app::built_publisher());
  if (!driver.open_launcher()) return 0;
  driver.settle();
  // Half the scripts start past the intro, where its skip button leads to the unit menu.
  if (in.byte() % 2 == 1) {
    driver.advance(7);
    driver.click("skip_btn");
    driver.settle();
  }
  const media::Stage& stage = driver.stage();
  int ticks = 0;
  for (int step = 0; step < kMaxSteps && !in.empty() && ticks < kMaxTicks; ++step) {
    const double w = stage.settings().width, h = stage.settings().height;
    switch (in.byte() % 7) {
      case 0: {
        const double x = in.fraction() * w, y = in.fraction() * h;
        driver.click_at({x, y});
        break;
      }
      case 1:
        if (const auto* clip = pick(clickable, stage, in.byte())) driver.click(*clip);
        break;
      case 2: {
        const int frames = 1 + in.byte();
        driver.tick(frames);
        ticks += frames;
        break;
      }
      case 3: {
        const media::Point from{in.fraction() * w, in.fraction() * h};
        const media::Point by{in.step() * 4.0, in.step() * 4.0};
        driver.press_at(from);
        for (int i = 1; i <= 4; ++i) driver.move_to({from.x + by.x * i / 4, from.y + by.y * i / 4});
        driver.release_at({from.x + by.x, from.y + by.y});
        break;
      }
      case 4: {
        const auto* clip = pick(clickable, stage, in.byte());
        const auto* target = pick(named, stage, in.byte());
        if (clip && target) driver.drag_onto(*clip, *target);
        break;
      }
      case 5:
        driver.move_to({in.fraction() * w, in.fraction() * h});
        break;
      case 6: {
        // A press that is released somewhere else after a while: no click, but a drag may end.
        const media::Point from{in.fraction() * w, in.fraction() * h};
        const media::Point to{in.fraction() * w, in.fraction() * h};
        driver.press_at(from);
        driver.tick(2);
        driver.release_at(to);
        ticks += 2;
        break;
      }
    }
    driver.settle();
    driver.tick(1);
    ++ticks;
  }
  return 0;
}
