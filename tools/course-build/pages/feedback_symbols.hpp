#pragma once

#include <string>

#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/pages/page_voice.hpp"

namespace coursebuild {

// The overlays and the selector that the exercises of one movie create by name: `Good` (a short
// cheerful animation), `Wrong` (one frame per try) and `Selector` (one look per frame). The
// overlays are drawn for exercises `exercise_width` wide, centred over their work area. A match
// with lines shows its answers, and takes no more checks, at the try that reaches Wrong's last
// frame: `last_shows_answers` says the movie holds one, and then that frame is labelled `answers`
// so that the movie's other exercises stop on the frame before it. Each overlay says its words as
// it shows.
void add_feedback_symbols(MovieBuilder& movie, const PageVoice& voice, double exercise_width, int wrong_frames,
                          bool last_shows_answers);

// What frame `frame` of a `Wrong` of `frames` frames says (frame 1 is never shown by an
// exercise): its heading and the hint under it.
struct TryAgainWords {
  std::string heading;
  std::string hint;
};
TryAgainWords try_again_words(int frame, int frames, bool last_shows_answers);

}  // namespace coursebuild
