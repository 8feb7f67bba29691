#pragma once

#include "media/class_registry.hpp"

namespace course {

// Makes the talking poster's class known to movies ("Symbol1copy_1").
void register_poster_classes(media::ClassRegistry& registry);

}  // namespace course
