#pragma once

#include "media/class_registry.hpp"

namespace course {

// Registers every class of the shell under the name that movies give it.
void register_shell_classes(media::ClassRegistry& registry);

}  // namespace course
