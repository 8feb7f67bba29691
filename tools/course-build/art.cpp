/*
 * Builds the JSON of single placements: a small object holding a shape, a text field, an image or
 * a symbol, plus its position. The shape functions gather type and size, let add_stroke append the
 * outline, and pass the result to placed, which adds the coordinates. Optional keys such as
 * stroke, radius and bold are left out when unset, so whatever reads the JSON has to supply the
 * defaults. No state is kept between calls.
 */
#include "tools/course-build/art.hpp"

#include <cmath>
#include <numbers>

namespace coursebuild::art {

namespace {

// A width of 0, which is Stroke's default, means no outline: neither key is written, and a colour
// given with it is dropped.
void add_stroke(json& shape, const Stroke& stroke) {
  if (stroke.width <= 0) return;
  shape["stroke"] = stroke.color;
  shape["stroke_width"] = stroke.width;
}

// A coordinate of 0 is left out: something placed at (0, 40) gets "y" alone.
json placed(json content_key_and_value, double x, double y) {
  json p = std::move(content_key_and_value);
  if (x != 0) p["x"] = x;
  if (y != 0) p["y"] = y;
  return p;
}

const char* align_name(Align a) {
  switch (a) {
    case Align::Left: return "left";
    case Align::Right: return "right";
    case Align::Center: break;
  }
  return "center";
}

}  // namespace

json rect(double x, double y, double width, double height, const std::string& fill, double radius,
          const Stroke& stroke) {
  json shape = {{"type", "rect"}, {"width", width}, {"height", height}, {"fill", fill}};
  if (radius > 0) shape["radius"] = radius;
  add_stroke(shape, stroke);
  return placed({{"shape", shape}}, x, y);
}

json ellipse(double x, double y, double width, double height, const std::string& fill, const Stroke& stroke) {
  json shape = {{"type", "ellipse"}, {"width", width}, {"height", height}, {"fill", fill}};
  add_stroke(shape, stroke);
  return placed({{"shape", shape}}, x, y);
}

json ring(double x, double y, double width, double height, const Stroke& stroke, double radius) {
  json shape = {{"type", "rect"}, {"width", width}, {"height", height}};
  if (radius > 0) shape["radius"] = radius;
  add_stroke(shape, stroke);
  return placed({{"shape", shape}}, x, y);
}

json ellipse_ring(double x, double y, double width, double height, const Stroke& stroke) {
  json shape = {{"type", "ellipse"}, {"width", width}, {"height", height}};
  add_stroke(shape, stroke);
  return placed({{"shape", shape}}, x, y);
}

json polygon(double x, double y, const std::vector<std::pair<double, double>>& points, const std::string& fill) {
  json corners = json::array();
  for (const auto& [px, py] : points) corners.push_back({px, py});
  json shape = {{"type", "polygon"}, {"points", corners}, {"fill", fill}};
  return placed({{"shape", shape}}, x, y);
}

// Ten corners, 36 degrees apart, alternate between radius size/2 and size/5, starting at the top.
// For size 100 the first is (50, 0) and the second (61.8, 33.8); rounding to tenths keeps the JSON
// short.
json star(double x, double y, double size, const std::string& fill) {
  std::vector<std::pair<double, double>> points;
  const double centre = size / 2;
  for (int k = 0; k < 10; ++k) {
    const double radius = (k % 2 == 0) ? size / 2 : size / 5;
    const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
    points.emplace_back(std::round((centre + radius * std::cos(angle)) * 10) / 10,
                        std::round((centre + radius * std::sin(angle)) * 10) / 10);
  }
  return polygon(x, y, points, fill);
}

json text(double x, double y, double width, double height, const std::string& words, const TextStyle& style) {
  json field = {{"text", words},   {"size", style.size},   {"color", style.color},
                {"width", width},  {"height", height},     {"align", align_name(style.align)}};
  if (style.bold) field["bold"] = true;
  return placed({{"text", field}}, x, y);
}

json image(double x, double y, double width, double height, const std::string& path) {
  return placed({{"image", {{"path", path}, {"width", width}, {"height", height}}}}, x, y);
}

json instance(const std::string& name, const std::string& symbol, double x, double y) {
  json p = {{"symbol", symbol}};
  if (!name.empty()) p["name"] = name;
  return placed(p, x, y);
}

// Changes the caller's placement in place and returns that same object. Frames 3 to 3 are written
// as the number 3, frames 2 to 5 as [2, 5].
json& on_frames(json& placement, int first, int last) {
  if (first == last) placement["frames"] = first;
  else placement["frames"] = {first, last};
  return placement;
}

// Works on its own copy and replaces a name that instance may have set.
json named(json placement, const std::string& name) {
  placement["name"] = name;
  return placement;
}

}  // namespace coursebuild::art
