#pragma once

#include <string>
#include <vector>

namespace course {

// Titles of units 1..45 at positions 0..44, as the menu's buttons show them.
const std::vector<std::string>& menu_unit_titles();
// Titles as the unit tab screens show them, by unit number: position 0 is empty, position N is
// unit N. They differ from the menu's at units 17 and 23.
const std::vector<std::string>& tab_unit_titles();

}  // namespace course
