#pragma once

#include <vector>

#include "tools/course-build/course_source.hpp"

namespace coursebuild {

// A child learns a word from its picture, and the pages put pictures of several units side by
// side, so one picture must name one word across the whole course. Throws CourseError naming the
// picture and both words with their units when a picture stands for two different words
// ("cat" and "kitten"). Words are compared without regard to case; one word shown by two
// pictures (a cat and a cat's face) is allowed.
void check_picture_words(const std::vector<CourseUnit>& units);

}  // namespace coursebuild
