#pragma once

#include <vector>

#include "tools/course-build/course_source.hpp"
#include "tools/course-build/package_movie.hpp"

namespace coursebuild {

// The workbook movie of a unit: a pager whose pages hold the unit's exercises. Words missing from
// a small unit are borrowed from its neighbours. Throws std::invalid_argument, naming the unit and
// the page, when the course as a whole has too few different words or pictures for a page.
PackageMovie build_workbook(const CourseUnit& unit, const std::vector<CourseUnit>& all_units);   // never called for the unit without a workbook
// Review movie 1..8: choice exercises over the words of a band of units. Throws
// std::invalid_argument for a number outside 1..8 or a course too small for its exercises.
PackageMovie build_review(int review_number, const std::vector<CourseUnit>& all_units);        // 1..8

}  // namespace coursebuild
