#pragma once

#include <string>
#include <vector>

#include "media/class_registry.hpp"

namespace course {

// Makes the exercise classes known to movies: "ChoiceExercise", "MatchExercise",
// "PickAllExercise" and the "SpokenClip" their items and overlays speak with.
void register_exercise_classes(media::ClassRegistry& registry);

// The class names of every exercise kind, in the order they are registered: asked of a registry
// of the exercise classes, so a new kind is found wherever every kind is walked.
const std::vector<std::string>& exercise_kinds();

}  // namespace course
