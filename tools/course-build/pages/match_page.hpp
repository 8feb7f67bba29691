#pragma once

#include <string>

#include "tools/course-build/pages/exercise_plan.hpp"
#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/pages/page_voice.hpp"
#include "tools/course-build/pages/word_pool.hpp"

namespace coursebuild {

// Adds a MatchExercise symbol: the pool's first words as drag items `drag<i>` (written words,
// their homes shuffled by `seed`) and their pictures as drop targets `drop<i>`. With lines, the
// artwork below the drags is exactly `line_position` children, so the line layers go in between
// the pictures and the words. Words and pictures say their word when pressed. Throws std::invalid_argument when the pool is too small.
void add_match_exercise(MovieBuilder& movie, const std::string& symbol, const MatchPlan& page_plan, const WordPool& pool,
                        double exercise_width, unsigned seed, const ExerciseVoice& voice);

}  // namespace coursebuild
