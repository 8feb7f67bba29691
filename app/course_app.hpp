#pragma once

#include <string>
#include <vector>

namespace course_app {

// The whole program: reads the command line, finds the package and the launcher movie, opens
// the window, the sound and the stage, and runs the loop. Returns the exit status: 0 after a
// quit, 1 when the package or the launcher can't be read or no window can be had, 2 for
// arguments that make no sense.
int run_course(const std::vector<std::string>& args, const std::string& program_path);

}  // namespace course_app
