#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "media/geometry.hpp"
#include "media/movie.hpp"
#include "tools/course-build/pages/pages.hpp"

namespace pagestest {

// 45 units whose word counts run through the fourteen poster sizes (3, 4, 6 ... 16, 24), with
// made-up pictures and words of 3 to 14 letters, some of them long enough to test the fit.
const std::vector<coursebuild::CourseUnit>& synthetic_course();

struct ParsedMovie {
  std::shared_ptr<media::Movie> movie;
  std::string error;
  std::vector<std::string> warnings;
};
ParsedMovie parse(const coursebuild::PackageMovie& built, const std::string& movie_path);

// Every workbook and review of a course, and its configuration pages, built and parsed once for
// all tests.
struct BuiltCourse {
  std::vector<coursebuild::CourseUnit> units;
  std::map<std::string, coursebuild::PackageMovie> built;   // by movie path
  std::map<std::string, ParsedMovie> parsed;              // by movie path
  std::vector<std::string> workbook_paths;                // units 1..45 but 25
  std::vector<std::string> review_paths;                  // reviews 1..8
  std::vector<std::string> configuration_paths;           // the pages no child sees
  // The movies a child meets: the workbooks and the reviews.
  std::vector<std::string> childs_paths() const;
};
// "synthetic": the made-up course above. "sample": the course of course/units, when its source
// is there (null otherwise).
const BuiltCourse* course_named(const std::string& name);
const BuiltCourse& built_course();   // the synthetic one

// Tests that run on every course there is: they are skipped for a course that is missing.
class EveryCourse : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    course_ = course_named(GetParam());
    if (!course_) GTEST_SKIP() << "no " << GetParam() << " course here";
  }
  const BuiltCourse& course() const { return *course_; }
  // The words a picture stands for in this course (a few pictures serve two units' words).
  std::set<std::string> words_of_picture(const std::string& code_point) const;

 private:
  const BuiltCourse* course_ = nullptr;
};
std::string workbook_path(int unit);
std::string review_path(int review);

// Whether the class is an exercise kind, as the exercises' class registry lists them.
bool is_exercise_class(std::string_view name);
// The placement of that instance name on frame 1 of a symbol, or null.
const media::Placement* placement_named(const media::Symbol& symbol, std::string_view name);
// Box of what a symbol draws on a frame, in its own coordinates.
media::Rect symbol_bounds(const media::Movie& movie, const media::Symbol& symbol, int frame = 1);
// Box of a placement in its parent symbol's coordinates.
media::Rect placement_bounds(const media::Movie& movie, const media::Placement& placement, int frame = 1);
media::Rect moved(const media::Rect& r, double dx, double dy);
// Text fields drawn by a symbol on frame 1, descending into placed symbols, each with its box
// in the symbol's coordinates.
struct PlacedText {
  std::string text;
  double size;
  bool bold;
  media::Rect box;
};
std::vector<PlacedText> texts_of(const media::Movie& movie, const media::Symbol& symbol, int frame = 1);


}  // namespace pagestest
