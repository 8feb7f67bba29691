#include "tools/course-build/pages/feedback_symbols.hpp"

#include <algorithm>

#include "tools/course-build/art.hpp"
#include "tools/course-build/pages/button_symbols.hpp"
#include "tools/course-build/pages/layout.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {

namespace {

using nlohmann::json;

// The exercises place an overlay's origin about 15 px left of and 16 px above their own, so
// the card is drawn that much further in to sit centred over the work area.
constexpr double kOverlayShiftX = 15;
constexpr double kOverlayShiftY = 16;
constexpr double kCardHeight = 270;
constexpr double kCardTop = 110;

struct Card {
  double x, y, width, height;
};

Card overlay_card(double exercise_width) {
  const double width = std::min(600.0, exercise_width - 60);
  return {(exercise_width - width) / 2 + kOverlayShiftX, kCardTop + kOverlayShiftY, width, kCardHeight};
}

json close_button(const Card& card) {
  return art::instance("exitTry", kCloseButton, card.x + (card.width - 150) / 2, card.y + card.height - 66 - 22);
}

json heading(const Card& card, const std::string& words, double inset, const char* color) {
  const double width = card.width - 2 * inset;
  const double size = fitting_text_size(words, width, 90, 60, 30, true);
  return art::text(card.x + inset, card.y + 34, width, 90, words, {size, color, art::Align::Center, true});
}

// A star that fades in and bounces once, then rests.
json bouncing_star(double x, double y, int delay) {
  json star = art::star(x, y, 60, "#ffc107");
  star["keys"] = {{{"frame", 1}, {"alpha", 0.0}, {"y", y + 20}},
                  {{"frame", 4 + delay}, {"alpha", 1.0}, {"y", y - 16}},
                  {{"frame", 12}, {"alpha", 1.0}, {"y", y}}};
  return star;
}

// The voice of an overlay's frame: says its heading as the frame shows. Frame 1 of Wrong has
// none, as an exercise never shows it and its voice would start as the overlay is made.
void add_heading_voice(json& children, MovieBuilder& movie, const PageVoice& voice, const std::string& heading,
                       int frame = 0) {
  if (frame == 1) return;
  json spoken = voice.voice(movie, heading);
  if (frame > 1) art::on_frames(spoken, frame, frame);
  children.push_back(std::move(spoken));
}

json good_symbol(MovieBuilder& movie, const PageVoice& voice, double exercise_width) {
  const Card card = overlay_card(exercise_width);
  json children = json::array();
  children.push_back(art::rect(card.x, card.y, card.width, card.height, "#fff7d6", 30, {"#f5b700", 6}));
  children.push_back(bouncing_star(card.x + 22, card.y + 48, 0));
  children.push_back(bouncing_star(card.x + card.width - 82, card.y + 48, 2));
  children.push_back(heading(card, "Well done!", 90, "#e67e22"));
  add_heading_voice(children, movie, voice, "Well done!");
  children.push_back(close_button(card));
  return {{"frames", 12}, {"autoplay", true}, {"loop", false}, {"children", children}};
}

json wrong_symbol(MovieBuilder& movie, const PageVoice& voice, double exercise_width, int frames,
                  bool last_shows_answers) {
  const Card card = overlay_card(exercise_width);
  const double hint_width = card.width - 40;
  json children = json::array();
  children.push_back(art::rect(card.x, card.y, card.width, card.height, "#e8f4ff", 30, {"#5b9bd5", 6}));
  for (int f = 1; f <= frames; ++f) {
    const TryAgainWords words = try_again_words(f, frames, last_shows_answers);
    json message = heading(card, words.heading, 30, "#2c6fb7");
    children.push_back(art::on_frames(message, f, f));
    json hint = art::text(card.x + 20, card.y + 130, hint_width, 44, words.hint,
                          {fitting_text_size(words.hint, hint_width, 44, 30, 20), look::kPageInk, art::Align::Center, false});
    children.push_back(art::on_frames(hint, f, f));
    // The hint is said too: a child who cannot read hears what to do next.
    add_heading_voice(children, movie, voice, words.heading + " " + words.hint, f);
  }
  children.push_back(close_button(card));
  json wrong = {{"frames", frames}, {"children", children}};
  // Only a match with lines goes to the answers frame; the movie's other exercises stop before it.
  if (last_shows_answers) wrong["labels"] = {{"answers", frames}};
  return wrong;
}

// Each frame a different mark around the picked choice, drawn in a 100 x 100 box that the
// exercise scales to the choice's box.
json selector_look(int frame) {
  switch (frame) {
    case 2: return json::array({art::ring(0, 0, 100, 100, {"#43a047", 8}, 18)});
    case 7: return json::array({art::ring(0, 0, 100, 100, {"#fb8c00", 10}, 30)});
    case 8: return json::array({art::ellipse_ring(0, 0, 100, 100, {"#1e88e5", 8})});
    case 9:
      return json::array({art::ring(0, 0, 100, 100, {"#e53935", 8}, 4), art::ellipse(0, 0, 18, 18, "#e53935"),
                          art::ellipse(82, 0, 18, 18, "#e53935"), art::ellipse(0, 82, 18, 18, "#e53935"),
                          art::ellipse(82, 82, 18, 18, "#e53935")});
    default: return json::array({art::ring(0, 0, 100, 100, {"#fdd835", 8}, 18)});
  }
}

json selector_symbol() {
  constexpr int kFrames = 9;
  json children = json::array();
  for (int f = 1; f <= kFrames; ++f)
    for (json look : selector_look(f)) children.push_back(art::on_frames(look, f, f));
  return {{"frames", kFrames}, {"children", children}};
}

}  // namespace

// The hints name what the buttons show, not their written words: a child who can't read knows
// the thumbs-up (OK), the tick (Check) and the round arrow (Again). "Press Again" is heard as
// "press a second time", so the round arrow "starts the page over".
constexpr const char* kTryHint = "Press the thumbs-up. Look again, then press the tick.";
constexpr const char* kAnswersHint = "Press the thumbs-up, then the round arrow to start over.";

TryAgainWords try_again_words(int frame, int frames, bool last_shows_answers) {
  if (last_shows_answers && frame >= frames) return {"Here are the answers", kAnswersHint};
  // The last frame an exercise stands on comes back at every try after it, so no frame counts
  // the tries left.
  const int last_try = last_shows_answers ? frames - 1 : frames;
  if (frame >= last_try) return {"Keep trying!", kTryHint};
  // Each try says something of its own; none of it counts.
  static const char* const messages[] = {"Try again!", "Not quite!", "Oops!", "Nearly!"};
  constexpr int kCount = static_cast<int>(std::size(messages));
  return {messages[std::clamp(frame - 2, 0, kCount - 1)], kTryHint};
}

void add_feedback_symbols(MovieBuilder& movie, const PageVoice& voice, double exercise_width, int wrong_frames,
                          bool last_shows_answers) {
  movie.add_symbol("Good", good_symbol(movie, voice, exercise_width));
  movie.add_symbol("Wrong", wrong_symbol(movie, voice, exercise_width, wrong_frames, last_shows_answers));
  movie.add_symbol("Selector", selector_symbol());
}

}  // namespace coursebuild
