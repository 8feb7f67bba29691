#pragma once

#include "media/class_registry.hpp"

namespace course {

// Makes the exercise classes known to movies: "ChoiceExercise", "MatchExercise" and
// "PickAllExercise".
void register_exercise_classes(media::ClassRegistry& registry);

}  // namespace course
