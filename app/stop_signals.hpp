#pragma once

namespace course_app {

// SIGTERM, SIGINT and SIGHUP end the program the way closing its window does. The handlers
// only set a flag that the loop reads; SDL's own handlers are turned off so the program's
// reaction does not depend on which SDL subsystems happen to be running.
void catch_stop_signals();
bool stop_signalled();

}  // namespace course_app
