#pragma once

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

// The problems found in a package, in the order found, each line once; and the warnings: what
// breaks nothing but may cost a child time (a screen near its budget). Warnings leave a package
// clean.
class Report {
 public:
  void add(Problem problem);
  void warn(Problem warning);
  const std::vector<Problem>& problems() const { return problems_; }
  const std::vector<Problem>& warnings() const { return warnings_; }
  bool clean() const { return problems_.empty(); }
  std::vector<std::string> lines() const;
  // "warning: file: message", after the problems' lines.
  std::vector<std::string> warning_lines() const;

 private:
  std::vector<Problem> problems_;
  std::vector<Problem> warnings_;
  std::set<std::string> seen_;
};

}  // namespace content_check
