/*
 * Supplies the built-in unit titles in two numberings and checks a course's own list before it
 * replaces them. The menu list starts with unit 1 at position 0, while the tab list is derived
 * from it with one empty entry in front, so a unit number indexes it directly. Both are built on
 * first use and shared by reference afterwards.
 */
#include "shell/unit_titles.hpp"

#include "shell/content_paths.hpp"

namespace course {

const std::vector<std::string>& menu_unit_titles() {
  static const std::vector<std::string> titles = {
      "I Am", "In the Living Room", "In the Drawing Room", "First Day at School", "In the Kitchen",
      "In the Field", "You and I", "In the Classroom", "At the Park", "In the Restaurant",
      "In the Bedroom", "It's Fun Time 1", "I Can See a Car", "My Things / My Friends 1",
      "My Things / My Friends 2", "In the Yard", "These Are My Friends", "At the Bus Stop",
      "It's Shopping Time", "In the Sandbox", "It's Fun Time 2", "My Face / My Body", "My Home",
      "My Things / My Friends 3", "Guess Who I Am", "A Day at the Park", "Dad is Sleeping",
      "My Family", "Happy Colors", "Our Clothes", "At the Circus 1", "At the Circus 2",
      "On the Seashore", "Our Hobbies", "Community Helpers 1", "Let's Practice!",
      "Community Helpers 2", "A Day at the Zoo 1", "Classroom Commands", "A Day at the Zoo 2",
      "My Things / My Friends 4", "Let's Draw!", "Our Activities 1", "Our Activities 2",
      "My Things / My Friends 5"};
  return titles;
}

const std::vector<std::string>& tab_unit_titles() {
  static const std::vector<std::string> titles = [] {
    std::vector<std::string> t{""};
    t.insert(t.end(), menu_unit_titles().begin(), menu_unit_titles().end());
    // Positions here are unit numbers: unit 17 sits at 16 in the menu's list, where it reads
    // "These Are My Friends".
    t[17] = "Me and Friends";
    t[23] = "Me and My Home";
    return t;
  }();
  return titles;
}

// Accepts the whole list or nothing: titles are copied only after every entry has passed, so a
// result with a problem has no titles.
AuthoredUnitTitles read_unit_titles(const media::Value& setting) {
  AuthoredUnitTitles out;
  if (!setting.is_list()) {
    out.problem = "is not a list of texts, one title for each unit";
    return out;
  }
  const media::Value::List& list = setting.as_list();
  // A list of 44 is refused with "holds 44 titles for the 45 units (unit 1 first)".
  if (list.size() != static_cast<std::size_t>(paths::kUnitCount)) {
    out.problem = "holds " + std::to_string(list.size()) + " titles for the " + std::to_string(paths::kUnitCount) +
                  " units (unit 1 first)";
    return out;
  }
  for (std::size_t k = 0; k < list.size(); ++k) {
    const std::string unit = "entry " + std::to_string(k) + " (unit " + std::to_string(k + 1) + ")";
    if (!list[k].is_string()) {
      out.problem = unit + " is not a text";
      return out;
    }
    // A unit button with no title reads as a fault of the course, not as a title.
    if (list[k].as_string().find_first_not_of(" \t\n") == std::string::npos) {
      out.problem = unit + " is empty";
      return out;
    }
  }
  for (const media::Value& title : list) out.titles.push_back(title.as_string());
  return out;
}

}  // namespace course
