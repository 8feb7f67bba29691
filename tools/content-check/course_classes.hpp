#pragma once

#include "media/class_registry.hpp"

namespace content_check {

// The program's behaviour classes with their declarations: what a package is checked against.
const media::ClassRegistry& course_classes();

}  // namespace content_check
