#pragma once

#include "tools/course-build/movie_builder.hpp"

namespace coursebuild {

// The overlays and the selector that the exercises of one movie create by name: `Good` (a short
// cheerful animation), `Wrong` (one frame per try) and `Selector` (one look per frame). The
// overlays are drawn for exercises `exercise_width` wide, centred over their work area.
void add_feedback_symbols(MovieBuilder& movie, double exercise_width, int wrong_frames);

// What frame f of `Wrong` says (frame 1 is never shown by an exercise).
const char* try_again_message(int frame);

}  // namespace coursebuild
