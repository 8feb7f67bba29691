#pragma once

#include "media/class_registry.hpp"

namespace course {

// Makes the exercise classes known to movies: "ChoiceExercise", "MatchExercise",
// "PickAllExercise" and the "SpokenClip" their items and overlays speak with.
void register_exercise_classes(media::ClassRegistry& registry);

}  // namespace course
