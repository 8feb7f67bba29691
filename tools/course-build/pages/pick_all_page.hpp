#pragma once

#include <string>
#include <vector>

#include "tools/course-build/pages/exercise_plan.hpp"
#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/pages/page_voice.hpp"
#include "tools/course-build/pages/word_pool.hpp"

namespace coursebuild {

// Adds a PickAllExercise symbol: `items` two-frame pictures `ch<k>` in a grid, the first five
// words of `pool` at right places spread over it by `seed`, and pictures of `others` everywhere
// else (none of them sharing a text or a picture with the five). Throws std::invalid_argument when
// there are too few different pictures. The five words stand above the grid as a row of word
// cards `word1` to `word5`, each saying its word when pressed, as every picture does, so a child
// who can't read finds them one at a time; the instruction says so.
void add_pick_all_exercise(MovieBuilder& movie, const std::string& symbol, const PickAllPlan& page_plan,
                           const WordPool& pool, const WordPool& others, double exercise_width, unsigned seed,
                           const ExerciseVoice& voice);

}  // namespace coursebuild
