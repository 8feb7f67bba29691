#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace coursebuild {

using nlohmann::json;

// Small builders for the pieces of a movie document, so that each screen's builder reads as
// a description of its layout.

// An empty movie whose root symbol is `root`.
json movie_document(const std::string& root);

// Graphics (the inner object of a placement).
json rect_shape(double width, double height, const std::string& fill, double radius = 0,
                const std::string& stroke = "", double stroke_width = 0);
json ellipse_shape(double width, double height, const std::string& fill, const std::string& stroke = "",
                   double stroke_width = 0);
json polygon_shape(const std::vector<std::pair<double, double>>& points, const std::string& fill);
json text_graphic(const std::string& text, double size, const std::string& color, double width, double height,
                  const std::string& align = "center", bool bold = false);
json image_graphic(const std::string& path, double width, double height);

// Placements.
json place_symbol(const std::string& name, const std::string& symbol, double x, double y);
json place_shape(const json& shape, double x, double y);
json place_text(const std::string& name, const json& text, double x, double y);
json place_image(const json& image, double x, double y);

// The path of a Twemoji picture copied beside a movie, and its record for the copy step.
std::string picture_path(const std::string& code_point);

// Text fitting: the largest font size (up to `size`) at which `text` fits on one line in
// `width` pixels, by a conservative estimate of Andika's letter widths.
double fitting_size(const std::string& text, double size, double width);
// The estimated width of `text` in Andika at `size` pixels.
double text_width(const std::string& text, double size);

}  // namespace coursebuild
