#pragma once

#include <vector>

namespace coursebuild {

// Where the cards of a poster go: a grid of equal cells inside the content area, with as many
// columns as give the largest pictures, the last row centred.
struct PosterCard {
  double centre_x = 0, centre_y = 0;   // stage coordinates
};

struct PosterLayout {
  int columns = 0, rows = 0;
  double card_width = 0, card_height = 0;
  double picture = 0;                  // picture side
  double text_size = 0;                // largest font size of the words
  double text_height = 0;
  std::vector<PosterCard> cards;
};

// Inside a card, from its top: a margin, the picture, a gap, the label, a margin.
inline constexpr double kCardPictureTop = 8;
inline constexpr double kCardLabelGap = 4;
inline constexpr double kCardLabelBottom = 6;

struct PosterBox {
  double left = 0, top = 0, width = 0, height = 0;
};
// A unit's poster writes its sentence on a line at the top of the content area and lays its
// cards out below it.
PosterBox poster_sentence_box();
PosterBox poster_cards_box();

PosterLayout layout_poster(int pictures, const PosterBox& area);
// The cards of a unit's poster of that many pictures, in `poster_cards_box`.
PosterLayout layout_unit_poster(int pictures);

}  // namespace coursebuild
