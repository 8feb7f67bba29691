#include "tools/course-build/poster_layout.hpp"

#include <algorithm>
#include <cmath>

#include "tools/course-build/look.hpp"

namespace coursebuild {

namespace {

constexpr double gap = 14;          // between cards
constexpr double max_picture = 230;

struct Fit {
  double picture, text_size, text_height;
};

Fit fit_cell(double cell_w, double cell_h) {
  const double card_w = cell_w - gap, card_h = cell_h - gap;
  const double text_size = std::clamp(std::floor(card_h * 0.2), 26.0, 44.0);
  const double text_height = std::ceil(text_size * 1.3);
  const double picture = std::min({card_w - 24, card_h - text_height - 28, max_picture});
  return {std::floor(picture), text_size, text_height};
}

}  // namespace

PosterLayout layout_poster(int pictures, double left, double top, double width, double height) {
  PosterLayout best;
  for (int columns = 1; columns <= pictures; ++columns) {
    const int rows = (pictures + columns - 1) / columns;
    if ((rows - 1) * columns >= pictures) continue;  // an empty last row
    const Fit f = fit_cell(width / columns, height / rows);
    if (f.picture > best.picture) {
      best.columns = columns;
      best.rows = rows;
      best.picture = f.picture;
      best.text_size = f.text_size;
      best.text_height = f.text_height;
    }
  }
  const double cell_w = width / best.columns, cell_h = height / best.rows;
  best.card_width = std::min(cell_w - gap, best.picture + 90);
  best.card_height = best.picture + best.text_height + 28;
  // Rows close together in the middle of the area when the cards are shorter than the cells.
  const double row_pitch = std::min(cell_h, best.card_height + gap * 2);
  const double block_h = row_pitch * best.rows;
  const double first_y = top + (height - block_h) / 2 + row_pitch / 2;
  for (int i = 0; i < pictures; ++i) {
    const int row = i / best.columns, column = i % best.columns;
    const int in_row = std::min(best.columns, pictures - row * best.columns);
    const double row_left = left + (width - in_row * cell_w) / 2;
    best.cards.push_back({row_left + (column + 0.5) * cell_w, first_y + row * row_pitch});
  }
  return best;
}

PosterLayout layout_unit_poster(int pictures) {
  return layout_poster(pictures, look::content_left + 10, look::content_top + 8, look::content_width - 20,
                       look::content_height - 16);
}

}  // namespace coursebuild
