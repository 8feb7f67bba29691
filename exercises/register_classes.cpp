/*
 * Registers the exercise classes, and lists the exercise kinds by running that same registration
 * on a temporary registry.
 */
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

const std::vector<std::string>& exercise_kinds() {
  // Built once, on the first call; the names outlive the local registry they are read from.
  static const std::vector<std::string> kinds = [] {
    media::ClassRegistry registry;
    register_exercise_classes(registry);
    return registry.family(ExerciseCycle::kFamily);
  }();
  return kinds;
}

}  // namespace course
