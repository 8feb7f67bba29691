#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace coursebuild {

// Whether a phone of flite's and festival's US English phone sets (the CMU dictionary's) is a
// vowel: what makes a syllable, and what a reduced "ax" may stand for.
inline bool is_vowel_phone(std::string_view phone) {
  static constexpr std::array<std::string_view, 17> kVowels = {
      "aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh", "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw"};
  return std::find(kVowels.begin(), kVowels.end(), phone) != kVowels.end();
}

}  // namespace coursebuild
