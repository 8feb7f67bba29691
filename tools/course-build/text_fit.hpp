#pragma once

#include <string_view>

namespace coursebuild {

// The player draws the stage at the scale of its window, any scale; the builder keeps every
// text it sizes on one line from a window of 640 x 360 (0.5) to full screen on a screen of
// 3840 x 2160 (3).
inline constexpr double kSmallestStageScale = 0.5;
inline constexpr double kLargestStageScale = 3;

// Whether `text` draws at `size` in a field of width x height as the player draws it: on one
// line no wider than the field, every letter inside the field's box once the line is centred
// in it (Andika's line is taller than its letters, so a box may be shorter than the line); and
// on one line still at every stage scale above (`stays_on_one_line`).
bool text_fits(std::string_view text, double size, double width, double height, bool bold = false);

// Whether the player draws `text` at `size` in a field `width` wide on one line at every
// stage scale from kSmallestStageScale to kLargestStageScale. Letters don't grow in proportion
// to the scale (the font is hinted at each whole pixel size), so a text that just fits at one
// scale may break at another, a word between its letters.
bool stays_on_one_line(std::string_view text, double size, double width, bool bold = false);

// The largest whole size up to `largest` at which the text fits in width x height, but never
// below `smallest` (a child can't read smaller): callers check `text_fits` when they can't
// shrink further.
double fitting_text_size(std::string_view text, double width, double height, double largest, double smallest = 20,
                         bool bold = false);

// The same, for a text from the course: one that can't fit even at `smallest` is an error of
// the course (std::invalid_argument naming the text), not something to draw clipped.
double required_text_size(std::string_view text, double width, double height, double largest, double smallest,
                          bool bold = false);

}  // namespace coursebuild
