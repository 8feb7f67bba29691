#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/course-build/look.hpp"

// Placements of the movie format, written as JSON: drawn shapes, text fields, pictures and
// instances of library symbols. Each returns a placement at (x, y); callers add names, frame
// ranges and keys where they need them.
namespace coursebuild::art {

using nlohmann::json;

struct Stroke {
  std::string color;
  double width = 0;
};

json rect(double x, double y, double width, double height, const std::string& fill, double radius = 0,
          const Stroke& stroke = {});
json ellipse(double x, double y, double width, double height, const std::string& fill, const Stroke& stroke = {});
// An outline only: a rectangle with no fill, so clicks inside fall through to what lies beneath.
json ring(double x, double y, double width, double height, const Stroke& stroke, double radius = 0);
json ellipse_ring(double x, double y, double width, double height, const Stroke& stroke);
json polygon(double x, double y, const std::vector<std::pair<double, double>>& points, const std::string& fill);
// A five-pointed star whose box runs from (x, y) to (x + size, y + size).
json star(double x, double y, double size, const std::string& fill);

enum class Align { Left, Center, Right };
struct TextStyle {
  double size = 32;
  std::string color = look::kPageInk;
  Align align = Align::Center;
  bool bold = false;
};
json text(double x, double y, double width, double height, const std::string& words, const TextStyle& style);

json image(double x, double y, double width, double height, const std::string& path);

json instance(const std::string& name, const std::string& symbol, double x, double y);

// Limits a placement to frames first..last.
json& on_frames(json& placement, int first, int last);
// Gives a placement the child name its screen's behaviour finds it by.
json named(json placement, const std::string& name);

}  // namespace coursebuild::art
