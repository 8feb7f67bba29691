#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/course-build/course_source.hpp"
#include "tools/course-build/package_movie.hpp"

namespace coursebuild {

// The CMU pronouncing dictionary as festival ships it (festlex-cmu): the course's voices use it.
inline constexpr const char* kCmuDictionary = "/usr/share/festival/dicts/cmu/cmudict-0.4.out";

// Pronunciations by word (lower case), each a list of phones without stress, in the phone names
// flite prints ("hh ah sh").
class CmuDictionary {
 public:
  // Throws CourseError when the file can't be read or holds no entries.
  static CmuDictionary load(const std::filesystem::path& file);
  // One line of festival's format: ("hush" nil (((hh ah sh) 1))).
  void add_entry_line(const std::string& line);

  const std::vector<std::string>* pronunciations(const std::string& word) const;
  // The phones of a word said letter by letter ("shh": "eh s ey ch ey ch"), or "" when a letter
  // has no entry.
  std::string spelled(const std::string& word) const;
  std::size_t size() const { return entries_.size(); }

 private:
  std::map<std::string, std::vector<std::string>> entries_;
};

// What is wrong with how the voice says one word (`written` as the text has it, `phones` as flite
// said it alone), or nothing. A word in capitals ("TV") and a single letter are meant to be
// spelled; any other word the voice says letter by letter is refused, and so is a dictionary word
// whose phones match none of its pronunciations (flite's reduced "ax" may stand for any vowel).
std::optional<std::string> pronunciation_problem(const std::string& written, const std::string& phones,
                                                 const CmuDictionary& dictionary);

// A text the course speaks and where: "unit 27, poster sentence", "review 3, page 2, instruction".
struct SpokenText {
  std::string text;
  std::string place;
};

// Every text the course says: each unit's poster sentence and words, and the sentences the
// exercise movies say (instructions, feedback), each with its place.
std::vector<SpokenText> course_spoken_texts(const Course& course, const std::vector<PackageMovie>& exercise_movies);

// The words of a text as written, without punctuation ("Shh! Let's go." is Shh, Let's, go).
std::vector<std::string> spoken_words(const std::string& text);

// Says every distinct word of `texts` with flite's `voice` (one run for all, each word its own
// utterance; the phones are kept in `cache_folder` under a hash of the voice and the words, so a
// rebuild runs flite again only when a word changes) and throws CourseError naming the place and
// the word of the first text the voice spells out or says against the dictionary.
void check_pronunciations(const std::vector<SpokenText>& texts, const std::string& flite, const std::string& voice,
                          const CmuDictionary& dictionary, const std::filesystem::path& cache_folder);

}  // namespace coursebuild
