/*
 * Fills one class registry through the program's own registration on first use, then hands out
 * that same registry.
 */
#include "tools/content-check/course_classes.hpp"

#include "app/course_classes.hpp"

namespace content_check {

const media::ClassRegistry& course_classes() {
  static const media::ClassRegistry registry = [] {
    media::ClassRegistry r;
    course_app::register_course_classes(r);
    return r;
  }();
  return registry;
}

}  // namespace content_check
