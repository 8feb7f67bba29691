/*
 * Makes the JSON pieces of a movie document and estimates how wide a text will be. The shape, text
 * and image functions return the inner object, and the place functions wrap it with a position
 * under a key that tells its kind. Optional properties such as a radius, stroke or name are left
 * out when not wanted, not written as empty values.
 */
#include "tools/course-build/movie_parts.hpp"

#include <algorithm>
#include <cmath>

namespace coursebuild {

json movie_document(const std::string& root) {
  return json{{"format", "course-movie"}, {"version", 1}, {"root", root}, {"symbols", json::object()}};
}

json rect_shape(double width, double height, const std::string& fill, double radius, const std::string& stroke,
                double stroke_width) {
  json s{{"type", "rect"}, {"width", width}, {"height", height}, {"fill", fill}};
  if (radius > 0) s["radius"] = radius;
  if (!stroke.empty()) {
    s["stroke"] = stroke;
    s["stroke_width"] = stroke_width;
  }
  return s;
}

json ellipse_shape(double width, double height, const std::string& fill, const std::string& stroke,
                   double stroke_width) {
  json s{{"type", "ellipse"}, {"width", width}, {"height", height}, {"fill", fill}};
  if (!stroke.empty()) {
    s["stroke"] = stroke;
    s["stroke_width"] = stroke_width;
  }
  return s;
}

json polygon_shape(const std::vector<std::pair<double, double>>& points, const std::string& fill) {
  json pts = json::array();
  // The box reaches from (0, 0) to the furthest point, so points are expected at or beyond the
  // origin: (0, 0), (40, 24), (0, 48) give a width of 40 and a height of 48.
  double w = 0, h = 0;
  for (const auto& [x, y] : points) {
    pts.push_back({x, y});
    w = std::max(w, x);
    h = std::max(h, y);
  }
  return json{{"type", "polygon"}, {"points", pts}, {"width", w}, {"height", h}, {"fill", fill}};
}

json text_graphic(const std::string& text, double size, const std::string& color, double width, double height,
                  const std::string& align, bool bold) {
  json t{{"text", text}, {"size", size}, {"color", color}, {"width", width}, {"height", height}, {"align", align}};
  if (bold) t["bold"] = true;
  return t;
}

json image_graphic(const std::string& path, double width, double height) {
  return json{{"path", path}, {"width", width}, {"height", height}};
}

json place_symbol(const std::string& name, const std::string& symbol, double x, double y) {
  json p{{"symbol", symbol}, {"x", x}, {"y", y}};
  if (!name.empty()) p["name"] = name;
  return p;
}

json place_shape(const json& shape, double x, double y) { return json{{"shape", shape}, {"x", x}, {"y", y}}; }

json place_text(const std::string& name, const json& text, double x, double y) {
  json p{{"text", text}, {"x", x}, {"y", y}};
  if (!name.empty()) p["name"] = name;
  return p;
}

json place_image(const json& image, double x, double y) { return json{{"image", image}, {"x", x}, {"y", y}}; }

std::string picture_path(const std::string& code_point) { return "pics/" + code_point + ".svg"; }

double text_width(const std::string& text, double size) {
  // Andika is a wide, open face: capitals and m/w run to about 0.8 em, narrow letters to
  // 0.3 em. Summing per letter keeps short words large while long ones shrink enough.
  double em = 0;
  // Bytes are read as unsigned so that the mask and comparisons work on values from 0 to 255. A
  // two-byte letter such as é counts once, at 0.56 for its first byte. "Mill" sums to 0.86 + 3 *
  // 0.36 = 1.94 em, so at size 20 it is taken as 1.94 * 20 * 1.12, about 43.5 wide.
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // continuation bytes of a UTF-8 letter
    if (c == ' ') em += 0.3;
    else if (c == 'i' || c == 'l' || c == 'j' || c == '!' || c == '.' || c == ',' || c == '\'' || c == 'I' ||
             c == 't' || c == 'f' || c == 'r' || c == '/' || c == '-')
      em += 0.36;
    else if (c == 'm' || c == 'w' || c == 'M' || c == 'W') em += 0.86;
    else if (c >= 'A' && c <= 'Z') em += 0.7;
    else if (c >= '0' && c <= '9') em += 0.58;
    else em += 0.56;
  }
  // Measured bold words run up to a tenth wider than this sum; the margin keeps them on one line.
  return em * size * 1.12;
}

// The estimate grows in proportion to the size, so one division finds the size that fits, with no
// search. "Mill" at 20 in a width of 40 gives 20 * 40 / 43.5, about 18.4, rounded down to 18 so
// that it stays inside. There is no smallest size here; a caller that needs a readable one has to
// check the result.
double fitting_size(const std::string& text, double size, double width) {
  const double w = text_width(text, size);
  if (w <= width) return size;
  return std::floor(size * width / w);
}

}  // namespace coursebuild
