#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/course/course_fixture.hpp"
#include "tools/course-build/course_builder.hpp"
#include "tools/course-build/course_error.hpp"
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

// A copy of the sample course broken one way, and what the error that refuses it must say.
struct BrokenCase {
  std::string what;
  std::function<void(const std::filesystem::path&)> break_it;
  std::vector<std::string> message_holds;
};

// Breaks a fresh copy of the course (in a folder named `folder`) each case's way and expects
// loading it to fail with an error that holds every part the case names.
inline void expect_each_refused(const std::vector<BrokenCase>& cases, const std::string& folder) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path dir = copy_of_course(folder);
    c.break_it(dir);
    try {
      coursebuild::load_course(dir, COURSE_PICTURES_DIR);
      ADD_FAILURE() << "no error";
    } catch (const coursebuild::CourseError& e) {
      for (const auto& part : c.message_holds) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }
}

}  // namespace course_test
