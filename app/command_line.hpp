#pragma once

#include <optional>
#include <string>
#include <vector>

namespace course_app {

// The flags for grown-ups; a child starts the program with none.
struct CommandLine {
  bool windowed = false;
  bool help = false;
  bool version = false;                 // --version
  std::optional<std::string> content;   // --content DIR
  bool log = false;                     // --log
  std::string log_file;                 // --log=FILE; empty for stderr
  std::string renderer;                 // --renderer=gl|software; empty for the default
  std::string error;                    // set when the arguments make no sense

  static CommandLine parse(const std::vector<std::string>& args);
  static const char* usage();
};

}  // namespace course_app
