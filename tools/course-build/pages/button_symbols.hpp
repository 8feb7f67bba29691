#pragma once

#include "tools/course-build/movie_builder.hpp"

namespace coursebuild {

// Library symbols of the drawn buttons: the exercises' check and play-again buttons, the
// overlays' close button and the pager's next and back arrows.
inline constexpr const char* kCheckButton = "CheckButton";
inline constexpr const char* kAgainButton = "AgainButton";
inline constexpr const char* kCloseButton = "CloseButton";
inline constexpr const char* kNextButton = "NextButton";
inline constexpr const char* kBackButton = "BackButton";
inline constexpr const char* kDecorStar = "DecorStar";
// The OK button's thumbs-up (Twemoji); Check carries a drawn tick and Again a drawn round arrow,
// and the spoken hints name them: "press the tick", "the round arrow".
inline constexpr const char* kThumbsUpPicture = "1f44d";

void add_button_symbols(MovieBuilder& movie);

}  // namespace coursebuild
