#pragma once

#include <string>

#include "tools/course-build/pages/exercise_plan.hpp"
#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/pages/page_voice.hpp"
#include "tools/course-build/pages/word_pool.hpp"

namespace coursebuild {

// Adds a ChoiceExercise symbol named `symbol` (and its choice symbols) to the movie: one row per
// word of the pool from its start, each row a question and its choices `ch<row><choice>`, the
// right one where the seeded key says. Every question and choice says its word when pressed, and
// the speaker button says the instruction. Throws std::invalid_argument when the pool is too small.
void add_choice_exercise(MovieBuilder& movie, const std::string& symbol, const ChoicePlan& page_plan,
                         const WordPool& pool, double exercise_width, const ExerciseVoice& voice);

}  // namespace coursebuild
