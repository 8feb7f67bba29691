#include "app/course_classes.hpp"

#if COURSE_HAS_SHELL
#include "shell/register_classes.hpp"
#endif
#if COURSE_HAS_EXERCISES
#include "exercises/register_classes.hpp"
#endif
#if COURSE_HAS_POSTER
#include "poster/register_classes.hpp"
#endif

namespace course_app {

void register_course_classes(media::ClassRegistry& registry) {
#if COURSE_HAS_SHELL
  course::register_shell_classes(registry);
#endif
#if COURSE_HAS_EXERCISES
  course::register_exercise_classes(registry);
#endif
#if COURSE_HAS_POSTER
  course::register_poster_classes(registry);
#endif
  (void)registry;
}

}  // namespace course_app
