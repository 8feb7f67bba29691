#include <algorithm>

#include "tools/course-build/art.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/look.hpp"
#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/poster_layout.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {
namespace {

constexpr int kAnimationEnd = 13;

// Keys for a picture of side `s` whose still place has its top left at (x, y): frame 1 and the
// last frame are the still look; frames 2 on are one of three short movements, chosen by k,
// so that neighbouring pictures move differently. Scaling keeps the picture's centre.
json picture_keys(int k, double s, double x, double y) {
  struct Step {
    int frame;
    double scale, dx, dy;
  };
  static const std::vector<Step> bounce{{1, 1, 0, 0}, {2, 1, 0, 0}, {5, 1.12, 0, -34}, {8, 0.94, 0, 4}, {10, 1.04, 0, -12}, {13, 1, 0, 0}};
  static const std::vector<Step> grow{{1, 1, 0, 0}, {2, 1, 0, 0}, {5, 1.25, 0, 0}, {9, 0.9, 0, 0}, {11, 1.05, 0, 0}, {13, 1, 0, 0}};
  static const std::vector<Step> wiggle{{1, 1, 0, 0}, {2, 1, 0, 0}, {4, 1.05, -16, 0}, {6, 1.05, 16, 0}, {8, 1.05, -12, 0}, {10, 1.05, 10, 0}, {13, 1, 0, 0}};
  const auto& steps = k % 3 == 0 ? bounce : k % 3 == 1 ? grow : wiggle;
  json keys = json::array();
  for (const auto& st : steps) {
    const double offset = s * (st.scale - 1) / 2;
    keys.push_back({{"frame", st.frame}, {"scale_x", st.scale}, {"scale_y", st.scale},
                    {"x", x - offset + st.dx}, {"y", y - offset + st.dy}});
  }
  return keys;
}

}  // namespace

PackageMovie build_poster(const CourseUnit& unit) {
  MovieBuilder movie;
  movie.add_symbol("Root", {{"children", {art::instance("poster", "Poster", 0, 0)}}});

  const int n = static_cast<int>(unit.words.size());
  const PosterLayout layout = layout_unit_poster(n);
  json c = json::array();
  c.push_back(art::rect(look::kContentLeft, look::kContentTop, look::kContentWidth, look::kContentHeight,
                        look::pastel(unit.number), 28));
  // The sentence the poster says as it opens, written under the unit's title for the child
  // to follow.
  const PosterBox line = poster_sentence_box();
  const double sentence_size = fitting_text_size(unit.sentence, line.width, line.height, 32, 18, true);
  if (!text_fits(unit.sentence, sentence_size, line.width, line.height, true))
    throw CourseError(unit.file.string() + ": sentence: \"" + unit.sentence + "\" is too long for one line of the poster");
  c.push_back(art::text(line.left, line.top, line.width, line.height, unit.sentence,
                        {sentence_size, look::kInk, art::Align::Center, true}));
  const double cw = layout.card_width, ch = layout.card_height, s = layout.picture;
  const double text_w = cw - 20;
  // One size for every label of the poster, the largest at which the longest still fits: a
  // poster of words in many sizes reads as a jumble.
  double label_size = layout.text_size;
  for (const auto& word : unit.words)
    label_size = std::min(label_size, fitting_text_size(word.text, text_w, layout.text_height, layout.text_size, 12, true));
  for (int k = 0; k < n; ++k) {
    const CourseWord& word = unit.words[static_cast<std::size_t>(k)];
    const std::string symbol = "Picture" + std::to_string(k);
    const double pic_x = -s / 2, pic_y = -ch / 2 + kCardPictureTop;
    json image = art::image(pic_x, pic_y, s, s, movie.picture(word.picture));
    art::on_frames(image, 1, kAnimationEnd);
    image["keys"] = picture_keys(k, s, pic_x, pic_y);
    json label = art::text(-text_w / 2, ch / 2 - layout.text_height - kCardLabelBottom, text_w, layout.text_height, word.text,
                           {label_size, look::kInk, art::Align::Center, true});
    movie.add_symbol(symbol, {{"frames", kAnimationEnd},
                              {"stop", {1, kAnimationEnd}},
                              {"loop", false},
                              {"children",
                               {art::rect(-cw / 2, -ch / 2, cw, ch, look::kWhite, 22, {look::kSea, 3}), image, label}}});
    const auto& card = layout.cards[static_cast<std::size_t>(k)];
    c.push_back(art::instance("btn" + std::to_string(k), symbol, card.centre_x, card.centre_y));
  }
  movie.add_symbol("Poster", {{"class", "Symbol1copy_1"}, {"settings", {{"objNum", n}}}, {"children", c}});
  return movie.finish(unit_folder(unit.number) + "/poster", "Root");
}

}  // namespace coursebuild
