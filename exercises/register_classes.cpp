#include "exercises/register_classes.hpp"

#include "exercises/ChoiceExercise.hpp"
#include "exercises/MatchExercise.hpp"
#include "exercises/PickAllExercise.hpp"

namespace course {

void register_exercise_classes(media::ClassRegistry& registry) {
  registry.add<ChoiceExercise>("ChoiceExercise");
  registry.add<MatchExercise>("MatchExercise");
  registry.add<PickAllExercise>("PickAllExercise");
}

}  // namespace course
