#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/pages/page_voice.hpp"

namespace coursebuild {

// Artwork that every exercise clip shares: the panel behind its work area, its instruction
// line, and the check and play-again buttons in the middle of its bottom strip.
nlohmann::json exercise_panel(double exercise_width);
// The instruction centred in a box `box_width` wide (the clip's width but the speaker button's
// room at both ends when 0), at the largest size that fits, never below 18 px.
nlohmann::json exercise_instruction(double exercise_width, const std::string& words, double box_width = 0);
// The Twemoji loudspeaker drawn on every speaker button.
inline constexpr const char* kSpeakerPicture = "1f50a";

// The speaker button `speaker` beside the instruction: a round card with a loudspeaker that says
// `spoken` when pressed, and as the exercise shows when the voice says so. Its symbol is named
// after the exercise's.
nlohmann::json speaker_button(MovieBuilder& movie, const ExerciseVoice& voice, const std::string& exercise_symbol,
                              const std::string& spoken);
nlohmann::json check_button_placement(double exercise_width);
nlohmann::json again_button_placement(double exercise_width);

// A one-frame exercise symbol of a behaviour class with its settings.
nlohmann::json exercise_symbol(const std::string& class_name, nlohmann::json settings, nlohmann::json children);

}  // namespace coursebuild
