/*
 * Builds ordered word lists in which the word added first wins. Both factories pass their words
 * through add, which drops repeats, so the order of their loops is the order of preference. The
 * variants reorder a copy and leave the pool they are called on as it was.
 */
#include "tools/course-build/pages/word_pool.hpp"

#include <algorithm>
#include <cctype>

namespace coursebuild {

namespace {

const CourseUnit* find_unit(const std::vector<CourseUnit>& all_units, int number) {
  for (const auto& u : all_units)
    if (u.number == number) return &u;
  return nullptr;
}

}  // namespace

void WordPool::add(const CourseWord& word) {
  if (word.text.empty() || word.picture.empty()) return;
  const std::string key = folded_word(word.text);
  const bool seen = std::any_of(words_.begin(), words_.end(), [&](const CourseWord& w) {
    return folded_word(w.text) == key || w.picture == word.picture;
  });
  if (!seen) words_.push_back(word);
}

WordPool WordPool::for_unit(const CourseUnit& unit, const std::vector<CourseUnit>& all_units) {
  WordPool pool;
  for (const auto& w : unit.words) pool.add(w);
  // Counted after add has dropped repeats and incomplete words, so it can be less than
  // unit.words.size(), and before any word is borrowed.
  pool.own_ = pool.words_.size();
  int lowest = unit.number, highest = unit.number;
  for (const auto& u : all_units) {
    lowest = std::min(lowest, u.number);
    highest = std::max(highest, u.number);
  }
  // Goes by unit number, not by place in all_units, so the vector need not be sorted and a number
  // with no unit is passed over.
  for (int n = unit.number - 1; n >= lowest; --n)
    if (const CourseUnit* u = find_unit(all_units, n)) for (const auto& w : u->words) pool.add(w);
  for (int n = unit.number + 1; n <= highest; ++n)
    if (const CourseUnit* u = find_unit(all_units, n)) for (const auto& w : u->words) pool.add(w);
  return pool;
}

WordPool WordPool::for_units(int first, int last, const std::vector<CourseUnit>& all_units) {
  WordPool pool;
  std::vector<const CourseUnit*> band;
  for (int n = first; n <= last; ++n)
    if (const CourseUnit* u = find_unit(all_units, n)) band.push_back(u);
  std::size_t longest = 0;
  for (const CourseUnit* u : band) longest = std::max(longest, u->words.size());
  // Units of three words and one word give a1, b1, a2, a3: the short unit drops out of later
  // rounds.
  for (std::size_t k = 0; k < longest; ++k)
    for (const CourseUnit* u : band)
      if (k < u->words.size()) pool.add(u->words[k]);
  pool.own_ = pool.words_.size();
  // Offers the band's own words again too; add drops them as seen.
  for (const auto& u : all_units)
    for (const auto& w : u.words) pool.add(w);
  return pool;
}

WordPool WordPool::rotated(std::size_t by, std::size_t span) const {
  WordPool out = *this;
  // For a b c d e with by 6 and span 4, 6 % 4 = 2 gives c d a b e. The span > 1 test also keeps
  // the modulo from dividing by zero.
  span = std::min(span, out.words_.size());
  if (span > 1)
    std::rotate(out.words_.begin(), out.words_.begin() + static_cast<std::ptrdiff_t>(by % span),
                out.words_.begin() + static_cast<std::ptrdiff_t>(span));
  return out;
}

WordPool WordPool::moved_last(const std::vector<CourseWord>& words) const {
  const auto listed = [&words](const CourseWord& w) {
    return std::any_of(words.begin(), words.end(), [&w](const CourseWord& m) { return m.text == w.text; });
  };
  WordPool out = *this;
  std::stable_partition(out.words_.begin(), out.words_.end(), [&](const CourseWord& w) { return !listed(w); });
  return out;
}

}  // namespace coursebuild
