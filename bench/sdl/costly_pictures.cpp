// What costly pictures cost a screen, through the program's own loading (the loader thread and
// the compositor's preparer) and drawing (the compositor at 1920 x 1080, into memory):
//   bench_costly_pictures blur      a poster of 12 plain pictures and one SVG of 200 rectangles
//                                    each blurred by 2000 px: opened, pressed (its 13-frame
//                                    animation), left for an empty screen, opened again
//   bench_costly_pictures big       a poster of six 4.3 MB SVGs of 100,000 rectangles: opened,
//                                    then left; memory at each step and at its peak
// TRACE=1 prints every frame of a press. Figures go to bench/README.md ("Costly pictures").
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/built_publisher.hpp"
#include "app/headless_root.hpp"
#include "bench_figures.hpp"
#include "media/clip.hpp"
#include "media/loader_slot.hpp"
#include "media/log.hpp"
#include "media/sdl/compositor.hpp"
#include "media/stage.hpp"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::ms_since;
using bench::resident_mib;

double peak_mib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024;
}

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// 200 small rectangles, each under its own 2000-px Gaussian blur, over a plain disc: 12 kB.
std::string blurred_svg() {
  std::string rects;
  for (int i = 0; i < 200; ++i)
    rects += "<rect x=\"" + std::to_string(i * 7 % 100) + "\" y=\"" + std::to_string(i * 13 % 100) +
             "\" width=\"9\" height=\"9\" filter=\"url(#b)\"/>";
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)"
         R"(<defs><filter id="b"><feGaussianBlur stdDeviation="2000"/></filter></defs>)"
         R"(<circle cx="64" cy="64" r="60" fill="#f0c040"/><g fill="#3080c0">)" +
         rects + "</g></svg>";
}

// 100,000 rectangles in a 4.3 MB file.
std::string crowded_svg(int seed) {
  std::string rects;
  rects.reserve(4500000);
  for (int i = 0; i < 100000; ++i) {
    char r[96];
    std::snprintf(r, sizeof r, "<rect x=\"%d\" y=\"%d\" width=\"5\" height=\"6\" fill=\"#%06x\"/>", (i * 37 + seed) % 500,
                  (i * 91) % 500, (i * 2654435761u + static_cast<unsigned>(seed)) & 0xffffff);
    rects += r;
  }
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="500" height="500">)" + rects + "</svg>";
}

const char* kPlainSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="36"><circle cx="18" cy="18" r="16" fill="#f0a020"/></svg>)";

// A poster-like movie: pictures in a grid, each in a clip whose frames 2 to 13 grow and shrink
// it as a pressed poster picture does; frame 1 is still.
std::string poster_movie(const std::vector<std::string>& pictures) {
  std::string children, symbols;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const std::string name = "Pic" + std::to_string(i);
    if (i) children += ",";
    children += R"({"name": "btn)" + std::to_string(i) + R"(", "symbol": ")" + name + R"(", "x": )" +
                std::to_string(40 + (i % 5) * 245) + R"(, "y": )" + std::to_string(30 + (i / 5) * 240) + "}";
    symbols += R"(, ")" + name + R"(": {"frames": 13, "stop": [1, 13], "children": [{"image": {"path": ")" + pictures[i] +
               R"(", "width": 230, "height": 230}, "keys": [{"frame": 2, "scale_x": 1, "scale_y": 1},
               {"frame": 5, "scale_x": 1.12, "scale_y": 1.12}, {"frame": 8, "scale_x": 0.94, "scale_y": 0.94},
               {"frame": 13, "scale_x": 1, "scale_y": 1}]}]})";
  }
  return R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {"Root": {"children": [)" + children +
         "]}" + symbols + "}}";
}

struct Bench {
  media::Log log;
  course_app::HeadlessRoot root;
  media::sdl::Compositor compositor;
  media::Viewport viewport = media::Viewport::fit(1280, 720, 1920, 1080);
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(1920 * 1080);
  std::shared_ptr<media::LoaderSlot> slot;

  explicit Bench(const fs::path& package)
      : root(package, course_app::built_publisher(), log, "bench"), compositor(root.package(), log) {
    root.movies().prepare_with(compositor.movie_preparer());
    compositor.expect_scale(viewport.scale);
    slot = root.stage().create_loader_slot("");
    root.stage().root().add_child(slot);
  }

  // Milliseconds to draw one frame.
  double draw() {
    auto t = Clock::now();
    compositor.draw(root.stage(), viewport, {pixels.data(), 1920, 1080, 1920 * 4});
    return ms_since(t);
  }
  // From the load's start to its first frame drawn.
  double open(const std::string& movie) {
    auto t = Clock::now();
    slot->load(movie);
    while (!slot->content()) {
      root.stage().deliver_loads();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    draw();
    return ms_since(t);
  }
  void leave() {
    slot->unload_and_stop();
    root.stage().release_retired();
    draw();
  }
  // Presses the first picture: the longest frame of its animation.
  double press() {
    media::Clip* picture = slot->content()->child("btn0");
    picture->play_from(2);
    double longest = 0;
    for (int i = 0; i < 13; ++i) {
      root.tick();
      const double ms = draw();
      if (std::getenv("TRACE")) std::printf("  frame %d: %.0f ms, %llu made\n", i + 2, ms, static_cast<unsigned long long>(compositor.rasters().rasterised()));
      longest = std::max(longest, ms);
    }
    return longest;
  }
};

int blur(const fs::path& package) {
  std::vector<std::string> pictures{"pics/blur.svg"};
  for (int i = 0; i < 12; ++i) pictures.push_back("pics/plain.svg");
  write(package / "pics/blur.svg", blurred_svg());
  write(package / "pics/plain.svg", kPlainSvg);
  write(package / "poster.movie", poster_movie(pictures));
  Bench b(package);
  b.draw();
  const double base = resident_mib();
  std::printf("blurred SVG: %zu bytes\n", blurred_svg().size());
  const double opened = b.open("poster");
  std::printf("open:    %8.0f ms to the first frame, %.0f MiB held\n", opened, resident_mib() - base);
  std::printf("press:   %8.0f ms the longest frame of the picture's animation\n", b.press());
  b.leave();
  std::printf("leave:   %8.0f MiB held\n", resident_mib() - base);
  const double reopened = b.open("poster");
  std::printf("reopen:  %8.0f ms to the first frame, %.0f MiB held\n", reopened, resident_mib() - base);
  std::printf("press:   %8.0f ms the longest frame of the picture's animation\n", b.press());
  std::printf("rasters made by the compositor: %llu, taken from the loader thread: %llu\n",
              static_cast<unsigned long long>(b.compositor.rasters().rasterised()),
              static_cast<unsigned long long>(b.compositor.rasters().adopted()));
  return 0;
}

int big(const fs::path& package) {
  std::vector<std::string> pictures;
  for (int i = 0; i < 6; ++i) {
    pictures.push_back("pics/crowd" + std::to_string(i) + ".svg");
    write(package / pictures.back(), crowded_svg(i));
  }
  write(package / "poster.movie", poster_movie(pictures));
  Bench b(package);
  b.draw();
  const double base = resident_mib();
  std::printf("baseline: %.0f MiB resident\n", base);
  const double opened = b.open("poster");
  std::printf("open:    %8.0f ms to the first frame, %.0f MiB held\n", opened, resident_mib() - base);
  std::printf("press:   %8.0f ms the longest frame of the picture's animation\n", b.press());
  b.leave();
  std::printf("leave:   %8.0f MiB held; peak %.0f MiB resident\n", resident_mib() - base, peak_mib());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "blur";
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path package = fs::temp_directory_path() / ("costly-pictures-" + std::to_string(getpid()));
  fs::remove_all(package);
  int status = which == "big" ? big(package) : which == "blur" ? blur(package) : 2;
  fs::remove_all(package);
  if (status == 2) std::fprintf(stderr, "usage: bench_costly_pictures blur | big\n");
  return status;
}
