#include <benchmark/benchmark.h>

#include <string>

#include "media/movie.hpp"
#include "media/movie_reader.hpp"
#include "media/stage.hpp"
#include "media/testing/driver.hpp"

namespace {

// A busy screen: 300 placements on the root (buttons with a face and a caption, pictures,
// shapes), about what the largest poster or menu page carries.
std::string busy_movie(int placements) {
  std::string children;
  for (int i = 0; i < placements; ++i) {
    if (!children.empty()) children += ",\n";
    const std::string xy = "\"x\": " + std::to_string(i % 20 * 60) + ", \"y\": " + std::to_string(i / 20 * 40);
    switch (i % 3) {
      case 0: children += "{\"name\": \"btn" + std::to_string(i) + "\", \"symbol\": \"Button\", " + xy + "}"; break;
      case 1:
        children += "{\"image\": {\"path\": \"pics/p" + std::to_string(i) + ".svg\", \"width\": 50, \"height\": 30}, " + xy + "}";
        break;
      default:
        children += "{\"shape\": {\"type\": \"polygon\", \"points\": [[0,0],[40,0],[20,30]], \"fill\": \"#336699\"}, " + xy +
                    ", \"keys\": [{\"frame\": 1, \"alpha\": 0}, {\"frame\": 2, \"alpha\": 1}]}";
    }
  }
  return R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {
    "Root": {"frames": 2, "children": [)" + children + R"(]},
    "Button": {"frames": 2, "labels": {"over": 2}, "children": [
      {"name": "face", "shape": {"type": "rect", "width": 50, "height": 30, "radius": 6, "fill": "#ffcc00"}},
      {"name": "label", "text": {"text": "word", "size": 18, "width": 50, "height": 30, "align": "center"}}]}}})";
}

void BM_ReadMovie300(benchmark::State& state) {
  const std::string text = busy_movie(300);
  for (auto _ : state) {
    auto r = media::read_movie(text, "contents/mainScenes/units/unit7/poster", "poster.movie");
    benchmark::DoNotOptimize(r.movie);
  }
}
BENCHMARK(BM_ReadMovie300)->Unit(benchmark::kMillisecond);

// What a loader slot does between the file arriving and the screen showing.
void BM_ReadAndBuildMovie300(benchmark::State& state) {
  const std::string text = busy_movie(300);
  media::testing::Driver driver(std::string(COURSE_FIXTURES) + "/media");
  for (auto _ : state) {
    auto r = media::read_movie(text, "contents/mainScenes/units/unit7/poster", "poster.movie");
    auto root = driver.stage().instantiate(r.movie, r.movie->root);
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    root.reset();
    driver.stage().release_retired();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadAndBuildMovie300)->Unit(benchmark::kMillisecond);

// One symbol holding n children of a one-shape symbol on its first frame, built, then taken off
// on its second:
// the time per child must not grow with n.
std::string many_children_movie(int n) {
  std::string children;
  children.reserve(static_cast<std::size_t>(n) * 40);
  for (int i = 0; i < n; ++i) {
    if (i) children += ',';
    children += "{\"symbol\": \"Dot\", \"frames\": [1, 1], \"x\": " + std::to_string(i % 1000) + "}";
  }
  return R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {
    "Root": {"frames": 1, "children": [{"symbol": "Many"}]},
    "Many": {"frames": 2, "children": [)" + children + R"(]},
    "Dot": {"frames": 1, "children": [{"shape": {"type": "rect", "width": 2, "height": 2, "fill": "#000000"}}]}}})";
}

void BM_BuildAndEndManyChildren(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto r = media::read_movie(many_children_movie(n), "many", "many.movie");
  media::testing::Driver driver(std::string(COURSE_FIXTURES) + "/media");
  for (auto _ : state) {
    auto root = driver.stage().instantiate(r.movie, "Many");
    if (root->children().size() != static_cast<std::size_t>(n)) state.SkipWithError("the children were not all built");
    root->show_frame(2);   // every placement ends: every child goes
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    root.reset();
    driver.stage().release_retired();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuildAndEndManyChildren)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);

}  // namespace
