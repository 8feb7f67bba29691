#include "tools/content-check/report.hpp"

namespace content_check {

std::string Problem::line() const {
  std::string out = file.empty() ? std::string("(package)") : file;
  if (!symbol.empty()) out += ": symbol " + symbol;
  if (!child.empty()) out += ": child " + child;
  out += ": " + message;
  return out;
}

void Report::add(Problem problem) {
  if (!seen_.insert(problem.line()).second) return;
  problems_.push_back(std::move(problem));
}

std::vector<std::string> Report::lines() const {
  std::vector<std::string> out;
  out.reserve(problems_.size());
  for (const auto& p : problems_) out.push_back(p.line());
  return out;
}

}  // namespace content_check
