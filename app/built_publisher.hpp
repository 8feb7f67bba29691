#pragma once

#include "media/publisher_settings.hpp"

namespace course_app {

// The publisher's settings this program was built with (CMake's COURSE_LAUNCHER_MOVIE,
// COURSE_WEBSITE and COURSE_SALES_EMAIL).
media::PublisherSettings built_publisher();

}  // namespace course_app
