#pragma once

#include <memory>
#include <string>

#include "media/log.hpp"

namespace course_app {

// Points the diagnostic log at stderr (empty file name) or at a file, each line flushed so a
// reader sees it at once. False, with nothing set, when the file can't be written.
bool attach_log(media::Log& log, const std::string& file);

}  // namespace course_app
