/*
 * Builds the strings and the scale number by which rasters are told apart. A key starts with a
 * letter for its kind of content, followed by the values that affect the drawing, in a fixed
 * order. Graphics spell their values out through the append helpers, while line layers are reduced
 * to a count and a hash.
 */
#include "media/compose/graphic_key.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <variant>

namespace media {

namespace {

constexpr double kStepsPerOctave = 64;

void append_number(std::string& key, double v) {
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%.6g,", v);
  // A negative result from snprintf means failure and appends nothing; cast unclamped, it would
  // become a huge length.
  key.append(buf, static_cast<std::size_t>(std::max(0, n)));
}

void append_colour(std::string& key, const std::optional<Color>& c) {
  if (!c) {
    // A missing colour still takes up a field, so a shape with only a fill differs from one with
    // only a stroke.
    key += "-,";
    return;
  }
  append_number(key, (c->r << 24 | c->g << 16 | c->b << 8 | c->a) & 0xffffffffu);
}

}  // namespace

// The scale must be above zero, as the logarithm needs. Scale 1 gives 0, 2 gives 64, 0.5 gives
// -64; 1.005 rounds to 0 and 1.01 to 1.
int scale_step(double s) { return static_cast<int>(std::lround(std::log2(s) * kStepsPerOctave)); }

std::string content_key(const Graphic& g, const std::string& text) {
  std::string key;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, ShapeGraphic>) {
          key = "S";
          append_number(key, static_cast<int>(v.kind));
          append_number(key, v.width);
          append_number(key, v.height);
          append_number(key, v.radius);
          append_colour(key, v.fill);
          append_colour(key, v.stroke);
          append_number(key, v.stroke_width);
          append_number(key, v.even_odd);
          for (const auto& p : v.points) {
            append_number(key, p.x);
            append_number(key, p.y);
          }
        } else if constexpr (std::is_same_v<T, TextGraphic>) {
          key = "T";
          append_number(key, v.size);
          append_colour(key, v.color);
          append_number(key, v.width);
          append_number(key, v.height);
          append_number(key, static_cast<int>(v.align));
          append_number(key, v.bold);
          // Free text goes last, so commas inside it can't be taken for field separators.
          key += text;
        } else {
          key = "I";
          append_number(key, v.width);
          append_number(key, v.height);
          key += v.path;
        }
      },
      g);
  return key;
}

std::string lines_key(const std::vector<Drawing::Segment>& segments) {
  // FNV-1a over the segments: the key is built on every frame that draws the layer.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  for (const auto& s : segments) {
    // Values are copied into plain arrays so that padding bytes inside a segment, which may hold
    // anything, never reach the hash.
    double v[5] = {s.from.x, s.from.y, s.to.x, s.to.y, s.thickness};
    mix(v, sizeof v);
    std::uint8_t c[4] = {s.color.r, s.color.g, s.color.b, s.color.a};
    mix(c, sizeof c);
  }
  std::string key = "L";
  append_number(key, static_cast<double>(segments.size()));
  // Written with all its digits; append_number would keep only six.
  key += std::to_string(h);
  return key;
}

}  // namespace media
