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
  double text_size = 0;                // font size of the words
  double text_height = 0;
  std::vector<PosterCard> cards;
};

PosterLayout layout_poster(int pictures, double left, double top, double width, double height);
// The cards of a unit's poster of that many pictures, inside the content area.
PosterLayout layout_unit_poster(int pictures);

}  // namespace coursebuild
