#pragma once

#include <string>
#include <vector>

#include "tools/course-build/pages/pages.hpp"

namespace coursebuild {

// The words a page may ask about, best first, each text and each picture at most once (two
// words sharing a picture could not be told apart on a page).
class WordPool {
 public:
  // A unit's own words, then those of the units before it (the nearest first), then those after:
  // a small unit borrows what its children have just learnt.
  static WordPool for_unit(const CourseUnit& unit, const std::vector<CourseUnit>& all_units);
  // The words of units first..last taken in turn, one from each unit, so a review mixes them;
  // then the rest of the course.
  static WordPool for_units(int first, int last, const std::vector<CourseUnit>& all_units);

  // The same pool with its first `span` words turned by `by` places, so that later pages of a
  // workbook start on words the earlier pages have not asked about.
  WordPool rotated(std::size_t by, std::size_t span) const;
  // The same pool with `words` (by text) moved to its end, in their order: the words another
  // exercise on the same screen asks about, kept out of this one's wrong choices while the pool
  // holds others.
  WordPool moved_last(const std::vector<CourseWord>& words) const;
  // How many words at the front belong to the unit (or band of units) itself.
  std::size_t own_count() const { return own_; }

  std::size_t size() const { return words_.size(); }
  const CourseWord& operator[](std::size_t k) const { return words_[k]; }
  const std::vector<CourseWord>& words() const { return words_; }

 private:
  void add(const CourseWord& word);
  std::vector<CourseWord> words_;
  std::size_t own_ = 0;
};

}  // namespace coursebuild
