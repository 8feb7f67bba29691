#include "tools/song-check/word_errors.hpp"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace songcheck {

std::vector<std::string> recogniser_words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u) || (c == '\'' && !word.empty())) {
      word += static_cast<char>(std::tolower(u));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

int word_errors(const std::vector<std::string>& said, const std::vector<std::string>& heard) {
  // One row of the edit-distance table at a time: row[j] is the distance from the first i words
  // said to the first j words heard.
  std::vector<int> row(heard.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (std::size_t i = 1; i <= said.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= heard.size(); ++j) {
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (said[i - 1] == heard[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row.back();
}

void WordTally::add(const std::string& said, const std::string& heard) {
  const auto words_said = recogniser_words(said);
  errors += word_errors(words_said, recogniser_words(heard));
  words += static_cast<int>(words_said.size());
}

}  // namespace songcheck
