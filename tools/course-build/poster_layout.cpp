/*
 * Works out a poster's card grid as plain numbers, without drawing. layout_poster tries the column
 * counts, lets fit_cell say how large a picture each cell would hold, keeps the best, then sizes
 * the cards and places their centres. The cards box starts where the sentence box ends, so a
 * change to the sentence's height moves the cards as well.
 */
#include "tools/course-build/poster_layout.hpp"

#include <algorithm>
#include <cmath>

#include "tools/course-build/look.hpp"

namespace coursebuild {

namespace {

constexpr double kGap = 14;          // between cards
constexpr double kMaxPicture = 230;
constexpr double kMargin = 8;        // between the content area's edge and what a poster draws
constexpr double kSentenceHeight = 44;

struct Fit {
  double picture, text_size, text_height;
};

// A cell of 200 by 200 leaves a card of 186 by 186: text size 37 (a fifth of the height, rounded
// down), label height 49, and a picture of 119, because the height left is tighter than the 162
// the width allows.
Fit fit_cell(double cell_w, double cell_h) {
  const double card_w = cell_w - kGap, card_h = cell_h - kGap;
  const double text_size = std::clamp(std::floor(card_h * 0.2), 26.0, 44.0);
  const double text_height = std::ceil(text_size * 1.3);
  const double picture = std::min(
      {card_w - 24, card_h - text_height - kCardPictureTop - kCardLabelGap - kCardLabelBottom, kMaxPicture});
  return {std::floor(picture), text_size, text_height};
}

}  // namespace

PosterBox poster_sentence_box() {
  return {look::kContentLeft + 2 * kMargin, look::kContentTop + kMargin, look::kContentWidth - 4 * kMargin, kSentenceHeight};
}

PosterBox poster_cards_box() {
  const PosterBox sentence = poster_sentence_box();
  const double top = sentence.top + sentence.height;
  return {look::kContentLeft + kMargin, top, look::kContentWidth - 2 * kMargin, look::kContentBottom - kMargin - top};
}

PosterLayout layout_poster(int pictures, const PosterBox& area) {
  PosterLayout best;
  for (int columns = 1; columns <= pictures; ++columns) {
    const int rows = (pictures + columns - 1) / columns;
    if ((rows - 1) * columns >= pictures) continue;  // an empty last row
    const Fit f = fit_cell(area.width / columns, area.height / rows);
    // Strictly larger, so on a tie the layout with fewer columns stays.
    if (f.picture > best.picture) {
      best.columns = columns;
      best.rows = rows;
      best.picture = f.picture;
      best.text_size = f.text_size;
      best.text_height = f.text_height;
    }
  }
  const double cell_w = area.width / best.columns, cell_h = area.height / best.rows;
  best.card_width = std::min(cell_w - kGap, best.picture + 90);
  best.card_height = best.picture + best.text_height + kCardPictureTop + kCardLabelGap + kCardLabelBottom;
  // Rows close together in the middle of the area when the cards are shorter than the cells.
  const double row_pitch = std::min(cell_h, best.card_height + kGap * 2);
  const double block_h = row_pitch * best.rows;
  // Half a pitch leads from the block's top edge to the centre of its first row.
  const double first_y = area.top + (area.height - block_h) / 2 + row_pitch / 2;
  for (int i = 0; i < pictures; ++i) {
    const int row = i / best.columns, column = i % best.columns;
    const int in_row = std::min(best.columns, pictures - row * best.columns);
    // Seven pictures in four columns leave three for the last row, which then starts half a cell
    // further right.
    const double row_left = area.left + (area.width - in_row * cell_w) / 2;
    best.cards.push_back({row_left + (column + 0.5) * cell_w, first_y + row * row_pitch});
  }
  return best;
}

PosterLayout layout_unit_poster(int pictures) { return layout_poster(pictures, poster_cards_box()); }

}  // namespace coursebuild
