#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content-check/cost_checker.hpp"
#include "tools/content-check/report.hpp"

namespace content_check {

// Reads every movie of a content package and reports everything a behaviour would trip on:
// movies that don't parse, unknown classes, missing children, settings that disagree with the
// children, poster sounds that are missing or not playable, and movies missing from the layout.
class PackageChecker {
 public:
  PackageChecker(std::filesystem::path root, std::string launcher_movie)
      : root_(std::move(root)), launcher_(std::move(launcher_movie)) {}

  Report run();
  int movies_read() const { return movies_read_; }
  // What each movie of the last run asks of a screen (by file).
  const std::vector<MovieCostFigures>& costs() const { return costs_; }

 private:
  std::filesystem::path root_;
  std::string launcher_;
  int movies_read_ = 0;
  std::vector<MovieCostFigures> costs_;
};

}  // namespace content_check
