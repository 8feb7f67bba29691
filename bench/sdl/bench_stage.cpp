/*
 * Builds course-movie JSON for a grid of pictures, and parses such text into the movie a headless
 * root shows.
 */
#include "bench_stage.hpp"

#include <stdexcept>

#include "app/built_publisher.hpp"
#include "media/movie.hpp"
#include "media/movie_reader.hpp"

namespace bench {

BenchStage::BenchStage(const std::string& package_root, const std::string& movie_json)
    : root(package_root, course_app::built_publisher(), log, "bench") {
  // Text that fails to parse throws here, so a constructed stage has been given a movie to show.
  auto read = media::read_movie(movie_json, "bench", "bench.movie");
  if (!read.movie) throw std::runtime_error("bench movie: " + read.error);
  root.show(read.movie);
}

std::string pictures_movie(int count) {
  std::string children;
  for (int i = 0; i < count; ++i) {
    // Picture 15 lands at x 144, y 76; rows overlap, being 72 px apart for 128 px pictures. The
    // raw SDL side of frame_cost.cpp repeats this formula in place(), so change both together.
    int x = (i % 14) * 136 + 8, y = (i / 14) * 72 + 4;
    if (!children.empty()) children += ",";
    children += R"({"name": "p)" + std::to_string(i) + R"(", "image": {"path": "pics/dot.svg", "width": 128, "height": 128}, "x": )" +
                std::to_string(x) + R"(, "y": )" + std::to_string(y) + R"(, "alpha": 0.9})";
  }
  return R"({"format": "course-movie", "version": 1,
             "stage": {"width": 1920, "height": 1080, "fps": 24, "background": "#000000"},
             "root": "Root", "symbols": {"Root": {"children": [)" +
         children + "]}}}";
}

}  // namespace bench
