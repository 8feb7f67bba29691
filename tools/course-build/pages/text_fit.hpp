#pragma once

#include <string_view>

namespace coursebuild {

// A cautious guess at how wide a line of Andika is: the font's letters average a little over
// half an em, and capitals and "m"/"w" are wider, so 0.6 em a character (0.65 in bold) keeps a
// field's box wide enough for any word of the course.
double estimated_text_width(std::string_view text, double size, bool bold = false);

// The largest size up to `largest` at which the text fits in width x height, but never below
// `smallest` (a child can't read smaller): callers check `fits` when they can't shrink further.
double fitting_text_size(std::string_view text, double width, double height, double largest, double smallest = 20,
                         bool bold = false);

// The same, for a text from the course: one that can't fit even at `smallest` is an error of
// the course (std::invalid_argument naming the text), not something to draw clipped.
double required_text_size(std::string_view text, double width, double height, double largest, double smallest,
                          bool bold = false);

bool text_fits(std::string_view text, double size, double width, double height, bool bold = false);

}  // namespace coursebuild
