#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "media/color.hpp"
#include "media/geometry.hpp"

namespace media {

// Drawn content of a leaf clip, as authored. Coordinates are the clip's own; the shape's box
// runs from (0, 0) to (width, height) unless points say otherwise.
struct ShapeGraphic {
  enum class Kind { Rect, Ellipse, Polygon };
  Kind kind = Kind::Rect;
  double width = 0;
  double height = 0;
  double radius = 0;           // corner radius of a rectangle
  std::vector<Point> points;   // polygon corners
  std::optional<Color> fill;
  std::optional<Color> stroke;
  double stroke_width = 0;
  bool even_odd = false;       // polygon fill rule: even-odd instead of nonzero winding
};

struct TextGraphic {
  enum class Align { Left, Center, Right };
  std::string text;            // the text as authored; code may replace it on the clip
  double size = 24;            // font size in stage pixels
  Color color;
  double width = 100;          // the field's box
  double height = 30;
  Align align = Align::Left;
  bool bold = false;
};

struct ImageGraphic {
  std::string path;            // package-relative path of the SVG or PNG file, already resolved
  double width = 0;
  double height = 0;
};

using Graphic = std::variant<ShapeGraphic, TextGraphic, ImageGraphic>;

// The box a graphic covers in its own coordinates.
Rect graphic_bounds(const Graphic& g);
// Whether a point in the graphic's coordinates lies on its drawn outline (inside a shape's
// fill or stroke, inside a text or picture box).
bool graphic_contains(const Graphic& g, Point p);

}  // namespace media
