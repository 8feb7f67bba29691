#pragma once

#include <functional>
#include <string>

namespace course {

// The way back to the unit menu, handed by the menu to each screen it opens: the screen knows no
// more of the menu than this. A call discards the menu's page-1 slot, unloads the slot that holds
// the screen when `release_screen` is set (the review and songs screens), then shows the menu's
// frame labelled `label` ("F1" to "F5") with its controls wired. It returns what went wrong, ""
// when the menu shows again. It holds the menu weakly, and holds it fast for the length of a call,
// since the re-entry unloads the calling screen's own movie.
using MenuReturn = std::function<std::string(const std::string& label, bool release_screen)>;

}  // namespace course
