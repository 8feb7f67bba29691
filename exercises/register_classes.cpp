#include "exercises/register_classes.hpp"

#include "exercises/choice_exercise.hpp"
#include "exercises/match_exercise.hpp"
#include "exercises/pick_all_exercise.hpp"
#include "exercises/spoken_clip.hpp"

namespace course {

void register_exercise_classes(media::ClassRegistry& registry) {
  registry.add<ChoiceExercise>();
  registry.add<MatchExercise>();
  registry.add<PickAllExercise>();
  registry.add<SpokenClip>();
}

}  // namespace course
