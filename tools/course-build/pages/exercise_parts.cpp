/*
 * Makes the JSON nodes that exercises have in common. The panel, instruction and button functions
 * return child nodes for the caller to put in its list, which exercise_symbol then wraps with a
 * class and settings. Only speaker_button changes the movie: it adds a symbol and returns an
 * instance of it.
 */
#include "tools/course-build/pages/exercise_parts.hpp"

#include "tools/course-build/art.hpp"
#include "tools/course-build/pages/button_symbols.hpp"
#include "tools/course-build/pages/layout.hpp"
#include "tools/course-build/look.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {

using nlohmann::json;
using namespace layout;

// A 600 px clip gets a panel from x = 2 to 598; starting at y = 2, its lower edge falls on
// kPanelBottom.
json exercise_panel(double exercise_width) {
  // Inset by the stroke's half width, so the drawn edge stays inside the content area.
  return art::rect(2, 2, exercise_width - 4, kPanelBottom - 2, look::kPanel, 24, {look::kPanelEdge, 3});
}

json exercise_instruction(double exercise_width, const std::string& words, double box_width) {
  // Room comes off both ends though one speaker is placed, so the centred line clears it.
  if (box_width <= 0) box_width = exercise_width - 2 * kSpeakerRoom;
  const double size = required_text_size(words, box_width, kInstructionHeight, 34, 18);
  return art::text((exercise_width - box_width) / 2, kInstructionTop, box_width, kInstructionHeight, words,
                   {size, look::kPageInk, art::Align::Center, false});
}

json speaker_button(MovieBuilder& movie, const ExerciseVoice& voice, const std::string& exercise_symbol,
                    const std::string& spoken) {
  // A round sunny button with a dark rim, so it reads as something to press next to the text.
  constexpr double kPad = 10;
  json look = {{"children",
                {art::ellipse(0, 0, kSpeakerSize, kSpeakerSize, look::kStar, {look::kOrange, 4}),
                 art::image(kPad, kPad, kSpeakerSize - 2 * kPad, kSpeakerSize - 2 * kPad, movie.picture(kSpeakerPicture))}}};
  // Exercises sharing a movie need different symbol names here, while the instance name stays
  // "speaker".
  const std::string symbol = exercise_symbol + "_speaker";
  movie.add_symbol(symbol, PageVoice::speaking(look, voice.page.sentence(movie, spoken), voice.speaks_on_show));
  return art::instance("speaker", symbol, kSpeakerLeft, kSpeakerTop);
}

json check_button_placement(double exercise_width) {
  // The gap straddles the clip's middle: half of it lies left of centre, and
  // again_button_placement starts after the other half.
  const double left = exercise_width / 2 - kButtonGap / 2 - kButtonWidth;
  return art::instance("checkBtn", kCheckButton, left, kButtonTop);
}

json again_button_placement(double exercise_width) {
  return art::instance("againBtn", kAgainButton, exercise_width / 2 + kButtonGap / 2, kButtonTop);
}

json exercise_symbol(const std::string& class_name, json settings, json children) {
  return {{"class", class_name}, {"settings", std::move(settings)}, {"children", std::move(children)}};
}

}  // namespace coursebuild
