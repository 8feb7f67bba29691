// What a screen of many clips, shapes or pictures costs, against their number, through the
// program's own code: the load (reading, parsing and the screen budget, on the loader's side),
// building the root, the first frame drawn by the compositor at 1920 x 1080 (into memory),
// and a frame that redraws what one moved clip changed. A movie over the budget is refused at
// the load, which is all it costs.
//   bench_screen_cost children   n children of a one-shape symbol in one symbol (the same raster)
//   bench_screen_cost clips      n children of an empty symbol (clips that draw nothing)
//   bench_screen_cost shapes     n shapes, each of its own size (a raster each)
//   bench_screen_cost texts      n text fields, each its own word (a raster each)
//   bench_screen_cost pictures   n pictures of 1280 x 720, each its own file
// Figures go to bench/README.md ("Screen budget").
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/built_publisher.hpp"
#include "app/headless_root.hpp"
#include "bench_figures.hpp"
#include "media/clip.hpp"
#include "media/log.hpp"
#include "media/movie_file.hpp"
#include "media/sdl/compositor.hpp"
#include "media/stage.hpp"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::ms_since;
using bench::resident_mib;

std::string movie(const std::string& children, const std::string& more_symbols = {}) {
  return R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {"Root": {"children": [)" + children +
         "]}" + more_symbols + "}}";
}

// `Dot` draws a small square, or nothing (a clip that only holds a place).
std::string children_movie(int n, bool drawn = true) {
  std::string children;
  // As short as a child can be written, so that 400,000 fit a movie file (7 MB, as the issue's).
  children.reserve(static_cast<std::size_t>(n) * 18);
  for (int i = 0; i < n; ++i) children += std::string(i ? "," : "") + R"({"symbol":"Dot"})";
  return movie(R"({"name": "many", "symbol": "Many"})",
               R"(, "Many": {"children": [)" + children + R"(]},
               "Dot": {"children": [)" +
                   std::string(drawn ? R"({"shape": {"type": "rect", "width": 2, "height": 2, "fill": "#000000"}})" : "") +
                   "]}");
}

std::string shapes_movie(int n) {
  std::string children;
  for (int i = 0; i < n; ++i)
    children += std::string(i ? "," : "") + R"({"shape": {"type": "ellipse", "width": )" + std::to_string(8 + i % 40) +
                R"(, "height": )" + std::to_string(8 + i / 40 % 40) + R"(, "fill": "#3080c0"}, "x": )" +
                std::to_string(i * 37 % 1240) + R"(, "y": )" + std::to_string(i * 53 % 680) + "}";
  return movie(children);
}

std::string texts_movie(int n) {
  std::string children;
  for (int i = 0; i < n; ++i)
    children += std::string(i ? "," : "") + R"({"text": {"text": "word )" + std::to_string(i) +
                R"(", "size": 20, "width": 120, "height": 30}, "x": )" + std::to_string(i * 37 % 1160) + R"(, "y": )" +
                std::to_string(i * 53 % 690) + "}";
  return movie(children);
}

std::string pictures_movie(int n) {
  std::string children;
  for (int i = 0; i < n; ++i)
    children += std::string(i ? "," : "") + R"({"image": {"path": "pics/p)" + std::to_string(i) +
                R"(.svg", "width": 1280, "height": 720}})";
  return movie(children);
}

std::string picture_svg(int i) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="720"><circle cx=")" +
         std::to_string(100 + i * 50 % 1000) + R"(" cy="360" r="300" fill="#f0a020" fill-opacity="0.3"/></svg>)";
}

void row(const fs::path& package, const std::string& name, int n) {
  const double base = resident_mib();
  media::Log log;
  course_app::HeadlessRoot root(package, course_app::built_publisher(), log, "bench");
  media::sdl::Compositor compositor(root.package(), log);
  const auto viewport = media::Viewport::fit(1280, 720, 1920, 1080);
  std::vector<std::uint32_t> pixels(1920 * 1080);
  const media::sdl::PixelTarget target{pixels.data(), 1920, 1080, 1920 * 4};

  auto t = Clock::now();
  media::MovieFileResult loaded = media::load_movie_file(root.package(), name);
  const double load_ms = ms_since(t);
  if (!loaded.movie) {
    std::printf("%7d  load %7.1f ms  refused: %s\n", n, load_ms, loaded.error.substr(loaded.error.find(": ") + 2, 60).c_str());
    return;
  }
  t = Clock::now();
  auto shown = root.show(loaded.movie);
  const double build_ms = ms_since(t);
  t = Clock::now();
  compositor.draw(root.stage(), viewport, target);
  const double first_ms = ms_since(t);
  // One clip moves: the walk and the comparison of every item, and a small redraw.
  media::Clip* mover = shown->children().empty() ? nullptr : shown->children().front().get();
  if (mover && mover->name() == "many" && !mover->children().empty()) mover = mover->children().front().get();
  t = Clock::now();
  for (int i = 0; i < 10; ++i) {
    if (mover) mover->set_x(mover->x() + 1);
    compositor.draw(root.stage(), viewport, target);
  }
  const double frame_ms = ms_since(t) / 10;
  std::printf("%7d  load %7.1f ms  build %7.1f ms  first frame %7.1f ms  next frame %6.1f ms  %6.0f MiB\n", n, load_ms,
              build_ms, first_ms, frame_ms, resident_mib() - base);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "children";
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path package = fs::temp_directory_path() / ("screen-cost-" + std::to_string(getpid()));
  fs::remove_all(package);
  fs::create_directories(package / "pics");
  std::vector<int> counts;
  if (which == "clips") counts = {4096, 16384, 19998, 19999};
  if (which == "children") counts = {256, 1024, 2000, 2001, 65536, 100000, 400000};
  if (which == "shapes") counts = {256, 1024, 2000, 2001, 16384};
  if (which == "pictures") counts = {1, 4, 8, 9, 10};
  if (which == "texts") counts = {256, 1024, 2000, 4096};
  if (counts.empty()) {
    std::fprintf(stderr, "usage: bench_screen_cost children | clips | shapes | texts | pictures\n");
    return 2;
  }
  for (int n : counts) {
    const std::string name = which + std::to_string(n);
    std::string text = which == "children" ? children_movie(n)
                       : which == "clips"  ? children_movie(n, false)
                       : which == "shapes" ? shapes_movie(n)
                       : which == "texts"  ? texts_movie(n)
                                           : pictures_movie(n);
    std::ofstream(package / (name + ".movie")) << text;
    if (which == "pictures")
      for (int i = 0; i < n; ++i) std::ofstream(package / "pics" / ("p" + std::to_string(i) + ".svg")) << picture_svg(i);
    row(package, name, n);
  }
  fs::remove_all(package);
  return 0;
}
