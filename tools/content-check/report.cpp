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

void Report::warn(Problem warning) {
  if (!seen_.insert("warning: " + warning.line()).second) return;
  warnings_.push_back(std::move(warning));
}

std::vector<std::string> Report::lines() const {
  std::vector<std::string> out;
  out.reserve(problems_.size());
  for (const auto& p : problems_) out.push_back(p.line());
  return out;
}

std::vector<std::string> Report::warning_lines() const {
  std::vector<std::string> out;
  out.reserve(warnings_.size());
  for (const auto& w : warnings_) out.push_back("warning: " + w.line());
  return out;
}

}  // namespace content_check
