#pragma once

#include <string>
#include <vector>

namespace songcheck {

// The words of a text as the recogniser writes them: lower case, letters and apostrophes.
std::vector<std::string> recogniser_words(const std::string& text);

// How far what was heard is from what was said, counted as the recogniser's word error rate
// counts: the fewest words put in, left out or heard wrong that turn one into the other.
int word_errors(const std::vector<std::string>& said, const std::vector<std::string>& heard);

// Word errors summed over many lines: the rate is errors over the words said, so it can pass
// 100 % when the recogniser hears more words than were said; the accuracy is 1 - rate, never
// under 0.
struct WordTally {
  int errors = 0;
  int words = 0;
  void add(const std::string& said, const std::string& heard);
  double rate() const { return words > 0 ? static_cast<double>(errors) / words : 0.0; }
  double accuracy() const { return rate() < 1 ? 1 - rate() : 0.0; }
};

}  // namespace songcheck
