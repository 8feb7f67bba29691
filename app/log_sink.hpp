#pragma once

#include <memory>
#include <string>

#include "media/log.hpp"

namespace course_app {

// Points the diagnostic log at stderr (empty file name) or at a file, each line written at once
// so a reader sees it. False, with nothing set and the reason in `why` ("Permission denied"),
// when the file can't be opened for writing. A file that stops taking lines later (its disk is
// full) is said once on stderr, with the reason, and the log goes on without it.
bool attach_log(media::Log& log, const std::string& file, std::string* why = nullptr);

// A start-up failure goes to stderr, where whoever started the program sees it, and into the
// log when that is a file, so a log read later tells why the run ended. A log on stderr would
// only say it twice.
void tell_failure(media::Log& log, const std::string& log_file, const std::string& message);

}  // namespace course_app
