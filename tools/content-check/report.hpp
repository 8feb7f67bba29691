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

// The problems found in a package, in the order found, each line once.
class Report {
 public:
  void add(Problem problem);
  const std::vector<Problem>& problems() const { return problems_; }
  bool clean() const { return problems_.empty(); }
  std::vector<std::string> lines() const;

 private:
  std::vector<Problem> problems_;
  std::set<std::string> seen_;
};

}  // namespace content_check
