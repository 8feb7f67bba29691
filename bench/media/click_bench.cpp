#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "media/clip.hpp"
#include "media/graphic.hpp"
#include "media/stage.hpp"
#include "media/testing/driver.hpp"

namespace {

const int kOwner = 0;

// A tree of 1,000 clips: 10 panels side by side, of 10 rows of buttons, each button with a drawn
// face. The click lands on the bottom-most button, so the search for the target passes over
// every panel above it; press, release and click then bubble up to the stage.
struct Tree {
  media::testing::Driver driver{std::string(COURSE_FIXTURES) + "/media"};
  int clips = 0;
  int clicks = 0;
  media::Point at;
  Tree();
};

Tree::Tree() {
  media::Stage& stage = driver.stage();
  auto face = std::make_shared<const media::Graphic>(media::ShapeGraphic{
      media::ShapeGraphic::Kind::Rect, 40, 20, 4, {}, media::Color{200, 100, 0, 255}, std::nullopt, 0, false});
  int buttons = 0;
  media::Clip* first_button = nullptr;
  for (int p = 0; p < 10; ++p) {
    auto panel = stage.create_clip();
    panel->set_x(p * 420);
    stage.root().add_child(panel);
    ++clips;
    for (int r = 0; r < 10; ++r) {
      auto row = stage.create_clip();
      row->set_y(r * 25);
      panel->add_child(row);
      ++clips;
      for (int b = 0; b < 9 && buttons < 445; ++b, ++buttons) {
        auto button = stage.create_clip();
        button->set_x(b * 45);
        auto art = stage.create_clip();
        art->set_graphic(face);
        button->add_child(art);
        button->set_button_mode(true);
        button->on(media::MouseEventType::Click, {&kOwner, "click"}, [&](const media::MouseEvent&) { ++clicks; });
        row->add_child(button);
        clips += 2;
        if (!first_button) first_button = button.get();
      }
    }
  }
  at = first_button->local_to_stage({20, 10});
}

// A whole click as the window delivers it: a press and a release at one point.
void BM_ClickThrough1000Clips(benchmark::State& state) {
  Tree tree;
  for (auto _ : state) {
    tree.driver.stage().pointer_down(tree.at);
    tree.driver.stage().pointer_up(tree.at);
  }
  if (tree.clicks == 0) state.SkipWithError("the click reached no button");
  state.counters["clips"] = tree.clips;
}
BENCHMARK(BM_ClickThrough1000Clips)->Unit(benchmark::kMicrosecond);

// One search for the clip under the pointer; a click runs several.
void BM_TargetSearch1000Clips(benchmark::State& state) {
  Tree tree;
  for (auto _ : state) benchmark::DoNotOptimize(tree.driver.stage().target_at(tree.at));
}
BENCHMARK(BM_TargetSearch1000Clips)->Unit(benchmark::kMicrosecond);

}  // namespace
