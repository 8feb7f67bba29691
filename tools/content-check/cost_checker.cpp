/*
 * Turns a movie's resource counts and its measured first frame into report entries and a list of
 * printable figures. A movie comes in by one of two ways: a refused one brings its cost and error
 * and becomes a problem, while a loaded one is counted, then timed, and can only raise warnings
 * here. Both ways append to the same list, so it keeps the order of the calls, and a missing time
 * marks a refusal when the line is printed.
 */
#include "tools/content-check/cost_checker.hpp"

#include <cmath>
#include <cstdio>

namespace content_check {

namespace {

// Shows one decimal: 1,572,864 bytes divided by 1,048,576 gives "1.5 MiB".
std::string mebibytes(std::uint64_t bytes) {
  char text[40];
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
  return text;
}

std::string output_size() {
  return std::to_string(FirstFrameTimer::kOutputWidth) + " x " + std::to_string(FirstFrameTimer::kOutputHeight);
}

}  // namespace

std::string MovieCostFigures::line() const {
  std::string out = file + ": " + std::to_string(cost.clips) + " clips, " + std::to_string(cost.shapes) +
                    " shapes and texts, pictures " + mebibytes(cost.picture_bytes);
  if (first_frame_ms)
    out += ", first frame " + std::to_string(std::lround(*first_frame_ms)) + " ms at " + output_size();
  else
    out += ", refused";
  return out;
}

void CostChecker::refused(const std::string& file, const media::MovieCost& cost, const std::string& error) {
  figures_.push_back({file, cost, std::nullopt});
  // The player's own line, without the file name the report puts in front.
  const std::string prefix = file + ": ";
  // rfind from position 0 can match only at the start, so a file name that turns up later in the
  // error is kept.
  report_.add({file, {}, {}, error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error});
}

void CostChecker::measure(const std::string& file, const std::shared_ptr<const media::Movie>& movie,
                          const media::StageSettings& stage) {
  MovieCostFigures figures{file, media::MovieCost::of(*movie), timer_.milliseconds(movie, stage)};
  const media::MovieCost& c = figures.cost;
  auto near = [&](std::uint64_t figure, std::uint64_t budget, const std::string& what, const std::string& limit) {
    // The division is done first, in whole numbers: a budget of 1000 puts the threshold at 250, so
    // 250 passes and 251 warns.
    if (figure > budget / kWarnShare)
      report_.warn({file, {}, {}, what + ", over a quarter of the " + limit +
                                      " a screen may have (the player refuses a movie above it)"});
  };
  const auto clips = media::MovieCost::kMaxClips, shapes = media::MovieCost::kMaxShapes;
  near(c.clips, clips, "it builds " + std::to_string(c.clips) + " clips at once", std::to_string(clips));
  near(c.shapes, shapes, "it draws " + std::to_string(c.shapes) + " shapes and text fields at once",
       std::to_string(shapes));
  near(c.picture_bytes, media::MovieCost::kMaxPictureBytes,
       "its pictures take " + mebibytes(c.picture_bytes) + " at once at their declared sizes",
       mebibytes(media::MovieCost::kMaxPictureBytes));
  // measure filled the time from the timer's plain number, so the optional can be read without a
  // test.
  if (*figures.first_frame_ms > kWarnFirstFrameMs)
    report_.warn({file, {}, {}, "its first frame takes " + std::to_string(std::lround(*figures.first_frame_ms)) +
                                    " ms to draw at " + output_size() + ", more than " +
                                    std::to_string(std::lround(kWarnFirstFrameMs)) + " ms: a child waits for the screen"});
  // The move comes last because c refers into figures.
  figures_.push_back(std::move(figures));
}

}  // namespace content_check
