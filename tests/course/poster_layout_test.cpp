/*
 * Lays out a poster for each count of 3 to 24 pictures and checks the cards against the area they
 * must stay in and against one another. The sentence box and the cards box are the same for every
 * count, so they are checked once, before the loop.
 */
#include <gtest/gtest.h>

#include "tools/course-build/look.hpp"
#include "tools/course-build/poster_layout.hpp"

namespace {

using namespace coursebuild;

// Every poster size keeps its cards inside the area below the sentence, apart from one
// another, and big enough for a small hand.
TEST(PosterLayout, CardsFitTheAreaWithoutOverlapAtEverySize) {
  const PosterBox sentence = poster_sentence_box(), area = poster_cards_box();
  EXPECT_GE(sentence.top, look::kContentTop);
  EXPECT_GE(area.top, sentence.top + sentence.height) << "cards over the sentence";
  EXPECT_LE(area.top + area.height, look::kContentBottom);
  const double left = area.left, top = area.top, w = area.width, h = area.height;
  for (int n = 3; n <= 24; ++n) {
    SCOPED_TRACE("pictures " + std::to_string(n));
    const PosterLayout l = layout_unit_poster(n);
    // Must stop the test on a mismatch, as the loops below index the cards up to n.
    ASSERT_EQ(static_cast<int>(l.cards.size()), n);
    EXPECT_GE(l.picture, 96) << "pictures too small to hit";
    EXPECT_GE(l.text_size, 26);
    EXPECT_LE(l.picture + l.text_height, l.card_height);
    for (int i = 0; i < n; ++i) {
      const auto& a = l.cards[i];
      EXPECT_GE(a.centre_x - l.card_width / 2, left);
      EXPECT_LE(a.centre_x + l.card_width / 2, left + w);
      EXPECT_GE(a.centre_y - l.card_height / 2, top);
      EXPECT_LE(a.centre_y + l.card_height / 2, top + h);
      for (int j = i + 1; j < n; ++j) {
        const auto& b = l.cards[j];
        // Cards share one size, so a full width or height between centres is enough: 200 wide,
        // centres at 100 and 300 touch without overlapping.
        const bool apart = std::abs(a.centre_x - b.centre_x) >= l.card_width || std::abs(a.centre_y - b.centre_y) >= l.card_height;
        EXPECT_TRUE(apart) << "cards " << i << " and " << j << " overlap";
      }
    }
  }
}

}  // namespace
