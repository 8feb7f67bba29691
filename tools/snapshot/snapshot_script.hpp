#pragma once

#include <string>
#include <vector>

namespace snapshot {

// What to render: a movie of a package, after a script of ticks and clicks.
struct Step {
  enum class Kind { Ticks, Click, Settle };
  Kind kind = Kind::Ticks;
  int ticks = 0;
  double x = 0, y = 0;   // stage coordinates of a click
};

struct Script {
  std::string content;
  std::string movie;     // empty: the program's launcher movie
  std::string out;
  int width = 0, height = 0;   // 0: the stage's size
  bool log = false;
  std::string log_file;
  std::vector<Step> steps;
  std::string error;

  static Script parse(const std::vector<std::string>& args);
  static const char* usage();
};

}  // namespace snapshot
