#pragma once

#include <array>
#include <string_view>

namespace content_check {

// The behaviour classes the program registers; any other class name leaves a clip without
// behaviour.
inline constexpr std::array<std::string_view, 12> known_classes{
    "LauncherRoot", "mainScene_1", "MainIntro", "U1menu",          "mainUnitTab_1",  "Story",
    "WorkbookRoot", "Main",        "Symbol1copy_1", "ChoiceExercise", "MatchExercise", "PickAllExercise",
};

inline bool is_known_class(std::string_view name) {
  for (auto known : known_classes)
    if (known == name) return true;
  return false;
}

}  // namespace content_check
