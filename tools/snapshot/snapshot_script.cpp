/*
 * Turns the command line into a Script in a single pass from left to right. Settings such as the
 * content folder overwrite earlier values, while ticks, clicks and settles are appended to one
 * list, so their order on the command line is the order of play. The first error ends the loop and
 * is the one reported; a caller has to look at error before using the other fields.
 */
#include "tools/snapshot/snapshot_script.hpp"

#include <cstdio>

namespace snapshot {

namespace {
// The extra %c catches trailing text: with 'x', "1920x1080" converts two items and passes,
// "1920x1080p" converts three and "1920" one, and both fail.
bool parse_pair(const std::string& text, char sep, double& a, double& b) {
  char tail = 0;
  std::string format = std::string("%lf") + sep + "%lf%c";
  return std::sscanf(text.c_str(), format.c_str(), &a, &b, &tail) == 2;
}
}  // namespace

Script Script::parse(const std::vector<std::string>& args) {
  Script s;
  // Moves the caller's index onto the value, so the loop's own ++i then steps past it. Whatever
  // comes next is taken as the value, even if it starts with two dashes.
  auto value = [&](std::size_t& i) -> const std::string* {
    if (i + 1 >= args.size()) {
      s.error = args[i] + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  for (std::size_t i = 0; i < args.size() && s.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--content") {
      if (auto v = value(i)) s.content = *v;
    } else if (a == "--movie") {
      if (auto v = value(i)) s.movie = *v;
    } else if (a == "--out") {
      if (auto v = value(i)) s.out = *v;
    } else if (a == "--size") {
      double w = 0, h = 0;
      if (auto v = value(i); v && (!parse_pair(*v, 'x', w, h) || w < 1 || h < 1 || w > 16384 || h > 16384))
        s.error = "--size takes WIDTHxHEIGHT, as 1920x1080";
      // Fractions are cut off, so 800.9x600.2 becomes 800 by 600. After an error the numbers may
      // be out of range, but the loop ends there.
      s.width = static_cast<int>(w);
      s.height = static_cast<int>(h);
    } else if (a == "--ticks") {
      if (auto v = value(i)) {
        int n = 0;
        char tail = 0;
        // One converted item means a whole number and nothing else: "12" passes, while "12a" and
        // "1.5" convert a second item and are refused.
        if (std::sscanf(v->c_str(), "%d%c", &n, &tail) != 1 || n < 0)
          s.error = "--ticks takes a number of frames";
        else
          s.steps.push_back({Step::Kind::Ticks, n, 0, 0});
      }
    } else if (a == "--click") {
      double x = 0, y = 0;
      if (auto v = value(i); v && !parse_pair(*v, ',', x, y))
        s.error = "--click takes X,Y in stage coordinates";
      else
        s.steps.push_back({Step::Kind::Click, 0, x, y});
    } else if (a == "--settle") {
      s.steps.push_back({Step::Kind::Settle, 0, 0, 0});
    } else if (a == "--log") {
      s.log = true;
    } else if (a.rfind("--log=", 0) == 0) {
      // The prefix is six characters long, so "--log=run.txt" leaves "run.txt" as the file; plain
      // --log turns logging on and leaves the file name as it was.
      s.log = true;
      s.log_file = a.substr(6);
    } else {
      s.error = "unknown argument: " + a;
    }
  }
  // These checks wait until the loop is over because options come in any order, and they don't
  // replace an error already found.
  if (s.error.empty() && s.content.empty()) s.error = "--content DIR is needed";
  if (s.error.empty() && s.out.empty()) s.error = "--out FILE.png is needed";
  return s;
}

const char* Script::usage() {
  return "usage: snapshot --content DIR [--movie NAME] [--size WxH] [--ticks N] [--click X,Y]... [--settle]\n"
         "                --out FILE.png [--log[=FILE]]\n"
         "  Renders a movie of a content package (the launcher by default) to a PNG, with no display.\n"
         "  --ticks, --click and --settle run in the order given; loads finish before each step.\n"
         "  --settle runs the clock until nothing moves any more (at most a minute of frames).\n";
}

}  // namespace snapshot
