/*
 * Finds the sound for a word or a sentence and gives its path relative to the movie's folder.
 * Words are looked up in a map filled once by the constructor, while a sentence gets a file name
 * made from its own text and is recorded in the movie. speaking then attaches such a path to a
 * symbol.
 */
#include "tools/course-build/pages/page_voice.hpp"

#include <cctype>
#include <stdexcept>

#include "poster/talking_poster.hpp"
#include "tools/course-build/art.hpp"
#include "tools/course-build/package_movie.hpp"
#include "tools/course-build/pages/movie_folder.hpp"

namespace coursebuild {

using nlohmann::json;

namespace {

// Empty parts are dropped, so a closing slash adds nothing and "" gives no parts.
std::vector<std::string> parts_of(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Words with the same text but another picture or spoken form stay apart.
std::string word_key(const CourseWord& w) { return w.text + '\n' + w.picture + '\n' + w.spoken; }

}  // namespace

// Each run of other characters becomes one "-", with none at either end: "Don't stop!" gives
// "don-t-stop". Texts that differ only in case or punctuation therefore share a slug. The unsigned
// char matters, as std::isalnum must not be given a negative value.
std::string speech_slug(const std::string& text) {
  std::string slug;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      slug += static_cast<char>(std::tolower(c));
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug.empty() ? std::string("silence") : slug;
}

std::string speech_file(const std::string& text) { return kSpeechFolder + speech_slug(text) + ".mp3"; }

// From "contents/mainScenes/units/unit7/" to "contents/mainScenes/speech/a.mp3" two folders are
// shared, so two steps up give "../../speech/a.mp3".
std::string relative_path(const std::string& from_folder, const std::string& to) {
  const std::vector<std::string> from = parts_of(from_folder), target = parts_of(to);
  std::size_t shared = 0;
  // The last part of `to` is the file, never a folder in common.
  while (shared < from.size() && shared + 1 < target.size() && from[shared] == target[shared]) ++shared;
  std::string out;
  for (std::size_t k = shared; k < from.size(); ++k) out += "../";
  for (std::size_t k = shared; k < target.size(); ++k) out += target[k] + (k + 1 < target.size() ? "/" : "");
  return out;
}

PageVoice::PageVoice(const std::string& movie_path, const std::vector<CourseUnit>& all_units, const CourseUnit* own)
    : folder_(folder_of(movie_path)) {
  // A word two units share is said by the sound of the first found: the same word, the same voice.
  auto add = [this](const CourseUnit& unit) {
    // emplace keeps an entry that is already there, which is why the own unit has to be added
    // before the others.
    for (std::size_t k = 0; k < unit.words.size(); ++k)
      word_sounds_.emplace(word_key(unit.words[k]),
                           unit_folder(unit.number) + "/" + course::TalkingPoster::word_sound(static_cast<int>(k)));
  };
  if (own) add(*own);
  for (const CourseUnit& unit : all_units) add(unit);
}

std::string PageVoice::word(const CourseWord& w) const {
  auto it = word_sounds_.find(word_key(w));
  if (it == word_sounds_.end()) throw std::invalid_argument("the word \"" + w.text + "\" belongs to no unit");
  return relative_path(folder_, it->second);
}

std::string PageVoice::sentence(MovieBuilder& movie, const std::string& text) const {
  const std::string file = speech_file(text);
  movie.add_speech(file, text);
  return relative_path(folder_, file);
}

json PageVoice::speaking(json symbol, const std::string& sound, bool on_show) {
  // Replaces any class and settings the symbol had.
  symbol["class"] = "SpokenClip";
  symbol["settings"] = {{"sound", sound}};
  if (on_show) symbol["settings"]["speakOnShow"] = true;
  return symbol;
}

json PageVoice::voice(MovieBuilder& movie, const std::string& text) const {
  const std::string symbol = "Voice_" + speech_slug(text);
  // The sentence is recorded only when its symbol is first made; later calls just place that
  // symbol again.
  if (!movie.has_symbol(symbol)) movie.add_symbol(symbol, speaking(json::object(), sentence(movie, text), true));
  return art::instance("", symbol, 0, 0);
}

}  // namespace coursebuild
