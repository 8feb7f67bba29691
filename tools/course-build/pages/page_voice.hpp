#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/course-build/course_source.hpp"
#include "tools/course-build/movie_builder.hpp"

namespace coursebuild {

// The folder of the package that holds the exercises' spoken sentences, one MP3 each.
inline constexpr const char* kSpeechFolder = "contents/mainScenes/speech/";

// The package path of the MP3 that says `text`: the speech folder and the text's words in lower
// case joined by "-" ("Find the word for each picture." is ".../find-the-word-for-each-picture.mp3"),
// so the same sentence always has the same file.
std::string speech_file(const std::string& text);
// The name part of that file ("find-the-word-for-each-picture").
std::string speech_slug(const std::string& text);
// `to` (package-relative) as a path relative to `from_folder` ("" or ending in "/").
std::string relative_path(const std::string& from_folder, const std::string& to);

// What the exercises of one movie say and where those sounds lie from it: a word says the
// poster sound its unit already has, a sentence is recorded in the movie for the builder to
// make once in the speech folder.
class PageVoice;

// The voice of one exercise: its movie's, and whether its instruction speaks as it shows (in a
// review only the first exercise does, so two don't talk at once).
struct ExerciseVoice {
  const PageVoice& page;
  bool speaks_on_show = true;
};

class PageVoice {
 public:
  // `movie_path` as the movie is written (without extension); the words of `own` (the unit whose
  // workbook it is, when there is one) are found there first.
  PageVoice(const std::string& movie_path, const std::vector<CourseUnit>& all_units, const CourseUnit* own = nullptr);

  // The `sound` setting of a word of the course. Throws std::invalid_argument for a word that
  // no unit has.
  std::string word(const CourseWord& w) const;
  // The `sound` setting of a sentence, recorded in `movie`.
  std::string sentence(MovieBuilder& movie, const std::string& text) const;

  // Gives a symbol the class SpokenClip saying `sound` when pressed (and as it shows).
  static nlohmann::json speaking(nlohmann::json symbol, const std::string& sound, bool on_show = false);
  // An unnamed placement at (0, 0) that draws nothing and says `text` once as it shows: the
  // voice of an overlay. Its symbol is shared by every voice of the movie saying that text.
  nlohmann::json voice(MovieBuilder& movie, const std::string& text) const;

 private:
  std::string folder_;
  // Package path of the poster sound of each word, by its text, picture and spoken form.
  std::map<std::string, std::string> word_sounds_;
};

}  // namespace coursebuild
