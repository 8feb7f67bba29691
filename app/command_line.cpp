/*
 * Turns the argument list into a CommandLine in one pass from left to right, and holds the usage
 * text. The first argument that makes no sense sets `error` and ends the pass, so what follows it
 * is never read, and a caller has to look at `error` before the other fields. A later --content or
 * --renderer= replaces an earlier one.
 */
#include "app/command_line.hpp"

#ifndef COURSE_INSTALLED_CONTENT
// usage() joins this to its neighbours at compile time, so a build that defines it must give a
// string literal.
#define COURSE_INSTALLED_CONTENT "../share/english-course/content"
#endif

namespace course_app {

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
  CommandLine c;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--windowed") {
      c.windowed = true;
    } else if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "--content") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        c.error = "--content needs a folder";
        return c;
      }
      // Steps over the folder too, or the next round would take it for an unknown argument.
      c.content = args[++i];
    } else if (a.rfind("--content=", 0) == 0 && a.size() > 10) {
      // 10 is the length of "--content="; with nothing after it, the argument falls through to the
      // unknown ones.
      c.content = a.substr(10);
    } else if (a == "--log") {
      c.log = true;
    } else if (a.rfind("--log=", 0) == 0) {
      c.log = true;
      c.log_file = a.substr(6);
      if (c.log_file.empty()) {
        c.error = "--log= needs a file name";
        return c;
      }
    } else if (a.rfind("--renderer=", 0) == 0) {
      c.renderer = a.substr(11);
      // An empty value is refused as well, so an empty `renderer` after a good parse means the
      // flag wasn't given.
      if (c.renderer != "gl" && c.renderer != "software") {
        c.error = "--renderer= takes gl or software";
        return c;
      }
    } else {
      c.error = "unknown argument: " + a;
      return c;
    }
  }
  return c;
}

const char* CommandLine::usage() {
  return "usage: english-course [--windowed] [--content DIR] [--log[=FILE]] [--renderer=gl] [--version] [--help]\n"
         "  --windowed       run in a window instead of full screen\n"
         "  --content DIR    the content package (default: the folder content/ beside the program,\n"
         "                   else " COURSE_INSTALLED_CONTENT " from the program's folder)\n"
         "  --log[=FILE]     write the diagnostic log for content authors to stderr or to FILE\n"
         "  --version        show the program's version\n"
         "  --renderer=gl    draw through GL, for machines with a real GPU (default: software,\n"
         "                   drawing only what changed; COURSE_RENDERER=gl chooses the same)\n"
         "  --help           show this text\n";
}

}  // namespace course_app
