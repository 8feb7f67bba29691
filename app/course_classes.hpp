#pragma once

#include "media/class_registry.hpp"

namespace course_app {

// Registers the behaviour classes of every screen, exercise and poster of the program.
void register_course_classes(media::ClassRegistry& registry);

}  // namespace course_app
