#pragma once

#include <vector>

#include "tools/course-build/course_source.hpp"
#include "tools/course-build/package_movie.hpp"
#include "tools/course-build/pages/exercise_plan.hpp"

namespace coursebuild {

// The workbook movie of a unit: a pager whose pages hold the unit's exercises. Words missing from
// a small unit are borrowed from its neighbours. Throws std::invalid_argument, naming the unit and
// the page, when the course as a whole has too few different words or pictures for a page.
PackageMovie build_workbook(const CourseUnit& unit, const std::vector<CourseUnit>& all_units);   // never called for the unit without a workbook
// The same from a plan of its own; a page over what a child's page holds (6 rows or pairs) is
// refused too, naming the unit and the page.
PackageMovie build_workbook(const CourseUnit& unit, const std::vector<CourseUnit>& all_units,
                            const std::vector<ExercisePlan>& plan);
// Review movie 1..8: choice exercises over the words of a band of units, on pages of their own
// turned as a workbook's when the review has more than one. Throws std::invalid_argument for a
// number outside 1..8, a course too small for its exercises, or (from a plan of its own) a page
// over what a child's page holds, naming the review, the page and the exercise.
PackageMovie build_review(int review_number, const std::vector<CourseUnit>& all_units);        // 1..8
PackageMovie build_review(int review_number, const std::vector<CourseUnit>& all_units,
                          const std::vector<ReviewPage>& plan);

// Where the configuration pages lie in their own package, which no child sees.
inline constexpr const char* kConfigurationWorkbook = "contents/mainScenes/configurations/workbook";
inline constexpr const char* kConfigurationReview = "contents/mainScenes/configurations/review";
// The configuration pages (configuration_plan): a workbook and a review movie built by the same
// code as the course's, without the limit of a child's page.
std::vector<PackageMovie> build_configuration_pages(const std::vector<CourseUnit>& all_units);

}  // namespace coursebuild
