/*
 * Fills one registry from the three groups of behaviour classes; a further group would be added to
 * this list.
 */
#include "app/course_classes.hpp"

#include "exercises/register_classes.hpp"
#include "poster/register_classes.hpp"
#include "shell/register_classes.hpp"

namespace course_app {

void register_course_classes(media::ClassRegistry& registry) {
  course::register_shell_classes(registry);
  course::register_exercise_classes(registry);
  course::register_poster_classes(registry);
}

}  // namespace course_app
