#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace coursebuild {

struct ProcessResult {
  bool started = false;   // false when the program could not be found or started
  int exit_status = -1;   // the program's exit status, or -1 when it died by a signal
  std::string errors;     // what it wrote on its error output (the first few kilobytes)

  bool ok() const { return started && exit_status == 0; }
};

// Runs a program with the given argument vector (argv[0] is looked up in PATH), without a
// shell, and waits for it. Its output is discarded; its error output is kept for messages.
ProcessResult run_program(const std::vector<std::string>& argv);

// Runs a program as run_program does, with its output written to `output` (created or emptied
// first) instead of discarded: for a program that answers on its standard output.
ProcessResult run_program(const std::vector<std::string>& argv, const std::filesystem::path& output);

// Runs a program as run_program does; one that can't be started or fails throws CourseError with
// the command and what it said.
void run_or_throw(const std::vector<std::string>& argv);

// As run_or_throw, with the program's output written to `output`.
void run_or_throw(const std::vector<std::string>& argv, const std::filesystem::path& output);

// The argument vector as one line, for messages.
std::string describe_command(const std::vector<std::string>& argv);

}  // namespace coursebuild
