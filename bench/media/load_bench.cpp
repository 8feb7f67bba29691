// The loader's work on a movie of n children against n: reading the document and counting what
// it asks of a screen (MovieCost), which refuses the big ones. The time per child must not
// grow with n.
#include <benchmark/benchmark.h>

#include <string>

#include "media/movie.hpp"
#include "media/movie_cost.hpp"
#include "media/movie_reader.hpp"

namespace {

// One symbol holding n children of a one-shape symbol, written as short as a child can be.
std::string many_children_movie(int n) {
  std::string children;
  children.reserve(static_cast<std::size_t>(n) * 18);
  for (int i = 0; i < n; ++i) children += std::string(i ? "," : "") + R"({"symbol":"Dot"})";
  return R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {
    "Root": {"children": [{"symbol": "Many"}]}, "Many": {"children": [)" + children + R"(]},
    "Dot": {"children": [{"shape": {"type": "rect", "width": 2, "height": 2, "fill": "#000000"}}]}}})";
}

void BM_ReadAndCostManyChildren(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = many_children_movie(n);
  for (auto _ : state) {
    auto read = media::read_movie(text, "many", "many.movie");
    if (!read.movie) state.SkipWithError("the movie did not read");
    const std::string refusal = media::MovieCost::of(*read.movie).refusal();
    benchmark::DoNotOptimize(refusal);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadAndCostManyChildren)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond);

}  // namespace
