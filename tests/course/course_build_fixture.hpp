#pragma once

#include <filesystem>
#include <vector>

#include "tools/course-build/course_builder.hpp"
#include "tools/course-build/course_source.hpp"
#include "tools/course-build/package_movie.hpp"
#include "tools/course-build/pages/pages.hpp"

// Steps the tests that build the sample course, or parts of it, share.
namespace course_test {

// A build of the sample course's source, or a broken copy of it, into `out`. The voice cache is
// the one the shared package was built with, so every sound is found in it.
inline coursebuild::BuildOptions build_options(const std::filesystem::path& course, const std::filesystem::path& out) {
  coursebuild::BuildOptions o;
  o.course_dir = course;
  o.picture_dir = COURSE_PICTURES_DIR;
  o.out_dir = out;
  o.cache_dir = COURSE_VOICE_CACHE;
  o.launcher_name = COURSE_LAUNCHER;
  return o;
}

// Every workbook page and review of a course, as the build makes them (unit 25 has no workbook).
inline std::vector<coursebuild::PackageMovie> workbooks_and_reviews(const coursebuild::Course& course) {
  std::vector<coursebuild::PackageMovie> movies;
  for (const auto& unit : course.units)
    if (unit.number != 25) movies.push_back(coursebuild::build_workbook(unit, course.units));
  for (int review = 1; review <= 8; ++review) movies.push_back(coursebuild::build_review(review, course.units));
  return movies;
}

}  // namespace course_test
