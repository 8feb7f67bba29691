#include "media/movie_cost.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "media/movie.hpp"

namespace media {

namespace {

// Counted in doubles: declared picture sizes may be absurd, and the sums only meet the limits.
struct Load {
  double clips = 0, shapes = 0, bytes = 0;

  Load& operator+=(const Load& o) {
    clips += o.clips;
    shapes += o.shapes;
    bytes += o.bytes;
    return *this;
  }
  Load operator-() const { return {-clips, -shapes, -bytes}; }
  void keep_most(const Load& o) {
    clips = std::max(clips, o.clips);
    shapes = std::max(shapes, o.shapes);
    bytes = std::max(bytes, o.bytes);
  }
};

Load leaf(const Graphic& graphic) {
  if (const auto* image = std::get_if<ImageGraphic>(&graphic))
    return {1, 0, std::ceil(image->width) * std::ceil(image->height) * 4};
  // A shape or a text field: rasterised on its own when it first shows.
  return {1, 1, 0};
}

// The most each symbol's instance holds at once, each symbol measured once: linear in the
// library's placements (and their sort by frame).
class CostWalk {
 public:
  explicit CostWalk(const Movie& movie) : movie_(movie) {}

  Load of(const Symbol& symbol) {
    auto [at, fresh] = loads_.try_emplace(symbol.name);
    // Measured already; or being measured, in a loop the reader has cut (nothing more inside).
    if (!fresh) return at->second;
    std::vector<std::pair<int, Load>> steps;
    steps.reserve(symbol.placements.size() * 2);
    for (const Placement& p : symbol.placements) {
      Load one;
      if (p.graphic) {
        one = leaf(*p.graphic);
      } else if (const Symbol* inner = movie_.symbol(p.symbol)) {
        one = of(*inner);
      } else {
        continue;
      }
      steps.emplace_back(p.first, one);
      steps.emplace_back(p.last + 1, -one);
    }
    std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Load now, most;
    for (std::size_t i = 0; i < steps.size();) {
      // Every placement that starts or ends on a frame does so before the frame is counted.
      const int frame = steps[i].first;
      for (; i < steps.size() && steps[i].first == frame; ++i) now += steps[i].second;
      most.keep_most(now);
    }
    most.clips += 1;   // the instance itself
    loads_[symbol.name] = most;
    return most;
  }

 private:
  const Movie& movie_;
  std::map<std::string, Load, std::less<>> loads_;
};

std::uint64_t whole(double v) {
  constexpr double kMost = 1.8e19;   // just below what a 64-bit count holds
  return v <= 0 ? 0 : v >= kMost ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(std::llround(v));
}

std::string mebibytes(std::uint64_t bytes) {
  char text[40];
  const double mib = static_cast<double>(bytes) / (1 << 20);
  std::snprintf(text, sizeof text, mib == std::floor(mib) ? "%.0f MiB" : "%.1f MiB", mib);
  return text;
}

}  // namespace

MovieCost MovieCost::of(const Movie& movie) {
  CostWalk walk(movie);
  Load total;
  if (const Symbol* root = movie.symbol(movie.root)) total += walk.of(*root);
  std::set<std::string_view> placed;
  for (const auto& [name, symbol] : movie.symbols)
    for (const Placement& p : symbol.placements)
      if (!p.symbol.empty()) placed.insert(p.symbol);
  for (const auto& [name, symbol] : movie.symbols)
    if (name != movie.root && !placed.count(name)) total += walk.of(symbol);
  return {whole(total.clips), whole(total.shapes), whole(total.bytes)};
}

std::string MovieCost::refusal() const {
  std::vector<std::string> over;
  if (clips > kMaxClips)
    over.push_back("it would build " + std::to_string(clips) + " clips at once, more than the " +
                   std::to_string(kMaxClips) + " a screen may hold");
  if (shapes > kMaxShapes)
    over.push_back("it would draw " + std::to_string(shapes) + " shapes and text fields at once, more than the " +
                   std::to_string(kMaxShapes) + " a screen may draw");
  if (picture_bytes > kMaxPictureBytes)
    over.push_back("its pictures would take " + mebibytes(picture_bytes) +
                   " at once at their declared sizes, more than the " + mebibytes(kMaxPictureBytes) +
                   " a screen may hold");
  std::string why;
  for (const auto& o : over) why += (why.empty() ? "too much for one screen: " : "; ") + o;
  return why;
}

std::string MovieCost::load_error(const Movie& movie, const std::string& file_name) {
  std::string why = of(movie).refusal();
  return why.empty() ? why : file_name + ": " + why;
}

}  // namespace media
