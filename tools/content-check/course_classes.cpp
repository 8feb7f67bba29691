#include "tools/content-check/course_classes.hpp"

#include "exercises/register_classes.hpp"
#include "poster/register_classes.hpp"
#include "shell/register_classes.hpp"

namespace content_check {

const media::ClassRegistry& course_classes() {
  static const media::ClassRegistry registry = [] {
    media::ClassRegistry r;
    course::register_shell_classes(r);
    course::register_exercise_classes(r);
    course::register_poster_classes(r);
    return r;
  }();
  return registry;
}

}  // namespace content_check
