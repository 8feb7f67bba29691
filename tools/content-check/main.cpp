// content-check PACKAGE: reads a whole content package and prints one line per problem that
// a behaviour would trip on, naming the file, the symbol and the child. Exit status 0 for a
// clean package, 1 when problems were found, 2 for a bad command line.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/content-check/class_table.hpp"
#include "tools/content-check/course_classes.hpp"
#include "tools/content-check/package_checker.hpp"

namespace {

constexpr int kExitClean = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

void usage(std::ostream& out) {
  out << "usage: content-check [--launcher NAME] [--cost] PACKAGE\n"
         "       content-check --class-table\n"
         "       content-check --family NAME\n"
         "  Checks every movie of the content package folder PACKAGE.\n"
         "  --launcher NAME   name of the launcher movie (default \"main\")\n"
         "  --cost            also prints what each movie asks of a screen\n"
         "  --class-table     prints the table of classes of docs/content-format.md\n"
         "  --family NAME     prints the classes of a family (\"exercise\"), one a line\n";
}

}  // namespace

// Reads the arguments from left to right, then checks the package and prints the results. The
// options that only print something return as soon as they are reached, so they need no PACKAGE
// and ignore whatever follows them.
int main(int argc, char** argv) {
  std::string launcher = "main";
  std::string package;
  bool cost = false;
  for (int i = 1; i < argc; ++i) {
    // The view points into argv, which lasts as long as the program, so it stays valid after the
    // loop moves on.
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage(std::cout);
      return kExitClean;
    }
    if (arg == "--class-table") {
      std::cout << content_check::class_table(content_check::course_classes());
      return kExitClean;
    }
    if (arg == "--family") {
      // What a tool outside the program (the browser tests) asks instead of guessing by name.
      if (i + 1 >= argc) {
        std::cerr << "content-check: --family needs a family name\n";
        return kExitUsage;
      }
      // The increment takes the family name out of the loop's way; the test above made sure that
      // it exists.
      for (const std::string& name : content_check::course_classes().family(argv[++i])) std::cout << name << "\n";
      return kExitClean;
    }
    // Both "--launcher NAME" and "--launcher=NAME" are accepted. The prefix includes the equals
    // sign, so "--launchers" isn't taken for it and ends as an unknown option.
    if (arg == "--launcher" || arg.rfind("--launcher=", 0) == 0) {
      if (arg == "--launcher") {
        if (i + 1 >= argc) {
          std::cerr << "content-check: --launcher needs a movie name\n";
          return kExitUsage;
        }
        launcher = argv[++i];
      } else {
        launcher = std::string(arg.substr(std::string_view("--launcher=").size()));
      }
      // Catches "--launcher=" with nothing after it, and an empty argument given as the name.
      if (launcher.empty()) {
        std::cerr << "content-check: --launcher needs a movie name\n";
        return kExitUsage;
      }
      continue;
    }
    if (arg == "--cost") {
      cost = true;
      continue;
    }
    // This must stay below the known options, or it would refuse them too. A lone "-" is too short
    // to match and is taken as the package folder.
    if (arg.size() > 1 && arg[0] == '-') {
      std::cerr << "content-check: unknown option " << arg << "\n";
      usage(std::cerr);
      return kExitUsage;
    }
    if (!package.empty()) {
      std::cerr << "content-check: one package folder only\n";
      usage(std::cerr);
      return kExitUsage;
    }
    package = std::string(arg);
  }
  if (package.empty()) {
    usage(std::cerr);
    return kExitUsage;
  }
  std::error_code ec;
  // With an error_code the call returns false where it would otherwise throw, so a path that can't
  // be examined ends in the same message as one that is no folder.
  if (!std::filesystem::is_directory(package, ec)) {
    std::cerr << "content-check: " << package << " is not a folder\n";
    return kExitUsage;
  }

  content_check::PackageChecker checker(package, launcher);
  // run has to come before costs and movies_read, which are read from the same checker further
  // down.
  content_check::Report report = checker.run();
  for (const auto& line : report.lines()) std::cout << line << "\n";
  for (const auto& line : report.warning_lines()) std::cout << line << "\n";
  if (cost)
    for (const auto& figures : checker.costs()) std::cout << figures.line() << "\n";
  const std::size_t problems = report.problems().size(), warnings = report.warnings().size();
  // The summary goes to stderr, so stdout carries just the report and cost lines and can be piped
  // into another tool.
  std::cerr << "content-check: " << checker.movies_read() << " movies read, " << problems
            << (problems == 1 ? " problem" : " problems");
  if (warnings > 0) std::cerr << ", " << warnings << (warnings == 1 ? " warning" : " warnings");
  std::cerr << "\n";
  return report.clean() ? kExitClean : kExitProblems;
}
