#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace content_check {

// One thing a behaviour would trip on, with the movie file, symbol and child it concerns.
struct Problem {
  std::string file;     // package-relative, with extension
  std::string symbol;   // library symbol, or empty
  std::string child;    // instance name, or empty
  std::string message;

  // "file: symbol S: child C: message", leaving out the parts that are empty.
  std::string line() const;
};

// How much a problem matters to the author. An error is something a child meets (a file the
// player refuses, a child a behaviour needs); a layout problem is where the package departs from
// the layout the shell expects (a movie missing from its place), which in a package built
// another way can come by the hundred.
enum class Severity { Error, Layout };

// The problems found in a package, each line once, the errors first and the layout problems
// after them, each group in the order found; and the warnings: what breaks nothing but may cost
// a child time (a screen near its budget). Warnings leave a package clean.
class Report {
 public:
  void add(Problem problem);
  // The problems added from the `first`-th on are layout problems.
  void count_as_layout_from(std::size_t first);
  Severity severity(std::size_t problem) const { return layout_[problem] ? Severity::Layout : Severity::Error; }
  void warn(Problem warning);
  const std::vector<Problem>& problems() const { return problems_; }
  const std::vector<Problem>& warnings() const { return warnings_; }
  bool clean() const { return problems_.empty(); }
  std::vector<std::string> lines() const;
  // "warning: file: message", after the problems' lines.
  std::vector<std::string> warning_lines() const;

 private:
  std::vector<Problem> problems_;
  std::vector<bool> layout_;   // of each problem, whether it is a layout problem
  std::vector<Problem> warnings_;
  std::set<std::string> seen_;
};

}  // namespace content_check
