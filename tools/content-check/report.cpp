/*
 * Collects problems and warnings, dropping repeats by their printed text, and turns them into
 * report lines. A problem enters as an error, and a later call can mark a run of them as layout
 * problems, which changes their place in the output but not their index.
 */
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
  // Grows in step with problems_, since both share an index; a repeat returns above before
  // touching either.
  layout_.push_back(false);
}

void Report::count_as_layout_from(std::size_t first) {
  // With 5 problems and first 3, indexes 3 and 4 become layout; problems added afterwards still
  // start as errors.
  for (std::size_t i = first; i < layout_.size(); ++i) layout_[i] = true;
}

void Report::warn(Problem warning) {
  // The prefix keeps a warning from being dropped as a repeat of a problem with the same text, as
  // both share seen_.
  if (!seen_.insert("warning: " + warning.line()).second) return;
  warnings_.push_back(std::move(warning));
}

std::vector<std::string> Report::lines() const {
  std::vector<std::string> out;
  out.reserve(problems_.size());
  // Errors first: the few lines that matter to a child are not buried under layout lines.
  for (bool layout : {false, true})
    for (std::size_t i = 0; i < problems_.size(); ++i)
      if (layout_[i] == layout) out.push_back(problems_[i].line());
  return out;
}

std::vector<std::string> Report::warning_lines() const {
  std::vector<std::string> out;
  out.reserve(warnings_.size());
  for (const auto& w : warnings_) out.push_back("warning: " + w.line());
  return out;
}

}  // namespace content_check
