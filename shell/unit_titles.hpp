#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "media/value.hpp"

namespace course {

// The system's own titles, shown where the content brings none.
// Titles of units 1..45 at positions 0..44, as the menu's buttons show them.
const std::vector<std::string>& menu_unit_titles();
// Titles as the unit tab screens show them, by unit number: position 0 is empty, position N is
// unit N. They differ from the menu's at units 17 and 23.
const std::vector<std::string>& tab_unit_titles();

// The setting by which the menu's clip and the unit tab screens' clips carry the course's own
// titles: a list of one text per unit, unit 1 first. A package that brings its own course
// brings its own titles; without the setting the screens show the titles above.
inline constexpr std::string_view kUnitTitlesSetting = "unitTitles";

// What a `unitTitles` setting gives: a title for each of the 45 units, unit 1 first, or why
// it gives none (`problem`, worded to follow "setting unitTitles "). The menu, the tab screens
// and the content checker read it with this one function, so they agree on what is wrong.
struct AuthoredUnitTitles {
  std::vector<std::string> titles;
  std::string problem;
};
AuthoredUnitTitles read_unit_titles(const media::Value& setting);

}  // namespace course
