#pragma once

#include <string>
#include <vector>

#include "tools/course-build/package_movie.hpp"

namespace coursebuild {

// A button of a screen, found by its child name anywhere in the screen's movie.
struct ScreenButton {
  std::string movie;  // package path of the screen's movie ("menu1")
  std::string name;   // the button's child name ("exit_btn")
  double reach = 1;   // the largest scale it takes while the pointer is on it (roll-over growth)
};

// A button that opens another screen.
struct ScreenLink {
  ScreenButton button;
  std::string leads_to;  // movie of the screen it opens
};

// Children double-click everything, and a screen opens well within a double click's time (a
// unit's tab screen loads in under a millisecond), so the second click lands on the screen
// the first one opened, at the same place. The program drops that second press when it comes
// within its double-click time (media/double_click_guard.hpp), for any content; this check
// keeps the one thing that can't be undone, ending the course, out of reach of a child's
// slower double click in the sample course's own layout.
struct DoubleClickRules {
  std::vector<ScreenLink> links;
  std::vector<ScreenButton> exits;  // buttons that end the program
};

// Refuses a layout where a link's button lies over an exit of the screen it leads to, naming
// both buttons, their movies and their boxes. Also refuses rules that name a movie or button
// the package does not have, so the rules can't silently fall behind the layout.
void check_double_clicks(const std::vector<PackageMovie>& movies, const DoubleClickRules& rules);

// The sample course's screens: every button that opens a screen, and the menu's exit.
DoubleClickRules sample_double_click_rules();

}  // namespace coursebuild
