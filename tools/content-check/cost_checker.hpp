#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/content_package.hpp"
#include "media/movie.hpp"
#include "media/movie_cost.hpp"
#include "tools/content-check/first_frame_timer.hpp"
#include "tools/content-check/report.hpp"

namespace content_check {

// What one movie asks of a screen, counted and drawn by the player's own code.
struct MovieCostFigures {
  std::string file;
  media::MovieCost cost;
  std::optional<double> first_frame_ms;   // none for a movie the player refuses

  // "poster.movie: 52 clips, 26 shapes and texts, pictures 1.2 MiB, first frame 9 ms at 1920 x 1080"
  std::string line() const;
};

// Reports the movies the player refuses as too much for one screen (MovieCost, the player's
// own verdict), and warns of those that come near a screen's budget or are slow to show.
class CostChecker {
 public:
  // A movie past a quarter of any budget is warned of: it still shows, but little room is left.
  static constexpr std::uint64_t kWarnShare = 4;
  // A first frame slower than this keeps a child waiting for the screen.
  static constexpr double kWarnFirstFrameMs = 250;

  CostChecker(const media::ContentPackage& package, Report& report) : timer_(package), report_(report) {}

  // A movie load_movie_file refused for its cost, with the player's error line.
  void refused(const std::string& file, const media::MovieCost& cost, const std::string& error);
  // A movie that loads: its figures, its first frame drawn under the stage's settings.
  void measure(const std::string& file, const std::shared_ptr<const media::Movie>& movie,
               const media::StageSettings& stage);

  // Every movie's figures, in the order checked.
  const std::vector<MovieCostFigures>& figures() const { return figures_; }

 private:
  FirstFrameTimer timer_;
  Report& report_;
  std::vector<MovieCostFigures> figures_;
};

}  // namespace content_check
