/*
 * Walks the words of the units in order, remembers the first use of each picture, and throws at
 * the first word whose picture was already met with a different text. Comparing with the first use
 * alone is enough, since the words let through for a picture all have the same folded text.
 */
#include "tools/course-build/picture_words_check.hpp"

#include <cctype>
#include <map>
#include <string>

#include "tools/course-build/course_error.hpp"

namespace coursebuild {
namespace {

// Where a picture was first met: the unit and the place of its word there.
struct FirstUse {
  // Points into the caller's vector, which outlives the map; with the index it finds the earlier
  // word again for the message.
  const CourseUnit* unit;
  std::size_t index;
};

}  // namespace

void check_picture_words(const std::vector<CourseUnit>& units) {
  std::map<std::string, FirstUse> first_use;  // by picture
  for (const auto& unit : units) {
    for (std::size_t i = 0; i < unit.words.size(); ++i) {
      const CourseWord& word = unit.words[i];
      auto [it, fresh] = first_use.try_emplace(word.picture, FirstUse{&unit, i});
      if (fresh) continue;
      const CourseUnit& earlier = *it->second.unit;
      const CourseWord& other = earlier.words[it->second.index];
      if (folded_word(other.text) == folded_word(word.text)) continue;
      throw CourseError(unit.file.string() + ": words[" + std::to_string(i) + "].picture: picture \"" + word.picture +
                        "\" stands for \"" + word.text + "\" in unit " + std::to_string(unit.number) +
                        " and for \"" + other.text + "\" in unit " + std::to_string(earlier.number) + " (" +
                        earlier.file.filename().string() + " words[" + std::to_string(it->second.index) +
                        "]); give one of the words another picture");
    }
  }
}

}  // namespace coursebuild
