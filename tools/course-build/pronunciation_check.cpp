/*
 * Checks how a flite voice says the words of the course's texts and throws a CourseError at the
 * first one that is spelled out or differs from the CMU dictionary. course_spoken_texts gathers
 * the texts with their places; check_pronunciations cuts them into words, gets the phones of the
 * distinct lower-cased ones from a single flite run or from the cache folder, then goes over the
 * texts again in their order. pronunciation_problem judges each word, first against its letters'
 * names and then against its listed pronunciations. The dictionary must be loaded beforehand, and
 * the cache folder must exist, since nothing here creates it.
 */
#include "tools/course-build/pronunciation_check.hpp"

#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/course-build/course_error.hpp"
#include "tools/course-build/phones.hpp"
#include "tools/course-build/process_runner.hpp"
#include "tools/course-build/voice_cache.hpp"

extern char** environ;

namespace coursebuild {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> split(const std::string& phones) {
  std::istringstream in(phones);
  std::vector<std::string> out;
  for (std::string p; in >> p;) out.push_back(p);
  return out;
}

// flite reduces some vowels of the dictionary to "ax" ("to" is "t ax"): the same word.
bool same_phones(const std::string& said, const std::string& listed) {
  // The allowance works one way only: "t ax" said for a listed "t uw" matches, but "t uw" said for
  // a listed "t ax" does not. The phone counts must be equal, so a dropped or added phone is a
  // difference.
  const auto a = split(said), b = split(listed);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && !(a[i] == "ax" && is_vowel_phone(b[i]))) return false;
  return true;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool meant_to_be_spelled(const std::string& written) {
  std::size_t letters = 0;
  for (unsigned char c : written) {
    // Only letters are judged, so "I'M" counts as capitals, while "Tv" fails at its second letter.
    if (std::isalpha(c) && !std::isupper(c)) return false;
    if (std::isalpha(c)) ++letters;
  }
  return letters >= 1;  // all capitals ("TV"), or a single capital letter
}

// Runs `argv` with its output written to `out`; throws CourseError when it fails.
void run_to_file(const std::vector<std::string>& argv, const fs::path& out) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The program's error output is discarded, so the exceptions below can name only the command.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawn_error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0) throw CourseError("cannot start " + describe_command(argv));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw CourseError(describe_command(argv) + " failed");
}

std::string read_file(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// flite's phones for each word, said one utterance each: between utterances it says "pau".
std::map<std::string, std::string> flite_phones(const std::vector<std::string>& words, const std::string& flite,
                                                const std::string& voice, const fs::path& cache_folder) {
  std::string listing;
  // The full stop and the line break make each word an utterance of its own: "go" and "shh" become
  // "go.", "shh." on two lines.
  for (const auto& w : words) listing += w + ".\n";
  // The hash covers the voice and the whole listing, so one added or changed word leads to a new
  // entry and a new run for all the words.
  const fs::path entry = cache_folder / ("phones-" + stable_hash("phones-v1|" + voice + "|" + listing) + ".txt");
  std::string said;
  if (fs::is_regular_file(entry)) {
    said = read_file(entry);
  } else {
    // The words go through a file, so that nothing in them can be read as an option.
    const fs::path text_file = cache_folder / ("tmp-phones-" + std::to_string(getpid()) + ".txt");
    // The process id in the scratch names keeps two builds that share the folder from writing over
    // each other's files.
    const fs::path out_file = cache_folder / ("tmp-phones-" + std::to_string(getpid()) + ".out");
    std::ofstream(text_file) << listing;
    try {
      run_to_file({flite, "-voice", voice, "-f", text_file.string(), "-ps", "-o", "none"}, out_file);
    } catch (...) {
      fs::remove(text_file);
      throw;
    }
    fs::remove(text_file);
    said = read_file(out_file);
    // The entry appears under its final name only after flite has succeeded; a failed run throws
    // before this and can't be taken for a cached result.
    fs::rename(out_file, entry);
  }
  std::vector<std::string> utterances;
  std::string current;
  for (const auto& p : split(said)) {
    // A pause closes the current utterance, and pauses in a row or at the start add none: "pau g
    // ow pau pau hh ah sh pau" gives "g ow" and "hh ah sh".
    if (p == "pau") {
      if (!current.empty()) utterances.push_back(current);
      current.clear();
    } else {
      current += (current.empty() ? "" : " ") + p;
    }
  }
  if (!current.empty()) utterances.push_back(current);
  // Phones are paired with words by position alone, so one utterance too many or too few would
  // shift every word after it onto the wrong phones.
  if (utterances.size() != words.size())
    throw CourseError(flite + " -voice " + voice + " -ps said " + std::to_string(utterances.size()) +
                      " utterances for " + std::to_string(words.size()) + " words; its phones can't be checked");
  std::map<std::string, std::string> out;
  for (std::size_t i = 0; i < words.size(); ++i) out[words[i]] = utterances[i];
  return out;
}

// Which page's instruction says the sentence in `file` ("Page2Exercise", in a review
// "Exercise1"), or "the feedback overlay" for the sentences every page of the movie shares.
std::string speaker_of(const PackageMovie& movie, const std::string& file) {
  // Without a slash rfind returns npos, and adding 1 wraps to 0, so the whole string is the name.
  const std::string name = file.substr(file.rfind('/') + 1);
  const auto symbols = movie.document.find("symbols");
  if (symbols == movie.document.end()) return file;
  constexpr std::string_view kSpeaker = "_speaker";
  for (const auto& [symbol, body] : symbols->items()) {
    const auto settings = body.find("settings");
    if (settings == body.end() || !settings->contains("sound")) continue;
    const std::string sound = settings->at("sound").get<std::string>();
    // The sound matches when it ends with the name, whatever folder stands before it. The size
    // test comes first because the subtraction would wrap for a shorter sound.
    if (sound.size() < name.size() || sound.compare(sound.size() - name.size(), name.size(), name) != 0) continue;
    // "Page2Exercise_speaker" gives "the instruction of Page2Exercise". The first symbol with a
    // matching sound decides; any other symbol name counts as the overlay.
    if (symbol.size() > kSpeaker.size() && symbol.ends_with(kSpeaker))
      return "the instruction of " + symbol.substr(0, symbol.size() - kSpeaker.size());
    return "the feedback overlay (" + name + ")";
  }
  return file;
}

}  // namespace

CmuDictionary CmuDictionary::load(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw CourseError(file.string() + ": the CMU pronouncing dictionary can't be read (apt-get install festlex-cmu)");
  CmuDictionary dictionary;
  for (std::string line; std::getline(in, line);) dictionary.add_entry_line(line);
  // Lines that don't fit the entry format are skipped silently, so a file in another format shows
  // up only by this count.
  if (dictionary.size() == 0) throw CourseError(file.string() + ": holds no dictionary entries");
  return dictionary;
}

void CmuDictionary::add_entry_line(const std::string& line) {
  static const std::regex entry(R"re(^\("([^"]+)" \S+ \((.*)\)\)\s*$)re");
  std::smatch m;
  if (!std::regex_match(line, m, entry)) return;
  std::string phones;
  // For ("hush" nil (((hh ah sh) 1))) the body is ((hh ah sh) 1). The loop keeps its runs of
  // lower-case letters, giving "hh ah sh"; brackets, stress digits and with them the syllable
  // bounds drop out.
  const std::string body = m[2].str();
  for (std::size_t i = 0; i < body.size();) {
    if (std::islower(static_cast<unsigned char>(body[i]))) {
      std::size_t j = i;
      while (j < body.size() && std::islower(static_cast<unsigned char>(body[j]))) ++j;
      phones += (phones.empty() ? "" : " ") + body.substr(i, j - i);
      i = j;
    } else {
      ++i;
    }
  }
  // A word listed on several lines collects its variants in file order, which spelled (the last)
  // and pronunciation_problem's message (the first) depend on.
  entries_[m[1].str()].push_back(phones);
}

const std::vector<std::string>* CmuDictionary::pronunciations(const std::string& word) const {
  // The match is exact, so callers pass the word in lower case. The pointer leads into entries_
  // and is good only while this dictionary lives.
  auto it = entries_.find(word);
  return it == entries_.end() ? nullptr : &it->second;
}

std::string CmuDictionary::spelled(const std::string& word) const {
  std::string phones;
  for (unsigned char c : word) {
    if (!std::isalpha(c)) continue;
    const auto* letter = pronunciations(std::string(1, static_cast<char>(std::tolower(c))));
    // One unknown letter empties the whole answer, because a sequence with a letter left out could
    // match a word that isn't spelled out.
    if (!letter) return "";
    // A letter's name is its entry as a noun; "a" also has the article's "ax" first.
    const std::string& name = letter->back();
    phones += (phones.empty() ? "" : " ") + name;
  }
  return phones;
}

std::optional<std::string> pronunciation_problem(const std::string& written, const std::string& phones,
                                                 const CmuDictionary& dictionary) {
  const std::string word = lower(written);
  std::size_t letters = 0;
  for (unsigned char c : word) letters += std::isalpha(c) ? 1 : 0;
  if (letters <= 1 || meant_to_be_spelled(written)) return std::nullopt;
  // Spelling is tested before the listed pronunciations, so a lower-case "tv" said as its letters
  // is refused even if the dictionary lists it that way.
  const std::string spelled = dictionary.spelled(word);
  if (!spelled.empty() && same_phones(phones, spelled))
    return "the voice spells \"" + written + "\" out letter by letter (" + phones +
           "); write it as a word the voice says";
  const auto* listed = dictionary.pronunciations(word);
  if (!listed) return std::nullopt;  // said by flite's letter-to-sound rules, as a word
  // Matching any one of the variants is enough.
  for (const auto& p : *listed)
    if (same_phones(phones, p)) return std::nullopt;
  return "the voice says \"" + written + "\" as (" + phones + ") but the CMU dictionary has (" + listed->front() + ")";
}

std::vector<std::string> spoken_words(const std::string& text) {
  std::vector<std::string> words;
  std::string current;
  for (unsigned char c : text) {
    // An apostrophe counts only after a letter, so an opening quote mark is left out while the one
    // in "Let's" stays.
    if (std::isalpha(c) || (c == '\'' && !current.empty())) {
      current += static_cast<char>(c);
    } else if (!current.empty()) {
      words.push_back(current);
      current.clear();
    }
  }
  if (!current.empty()) words.push_back(current);
  // Closing quote marks were taken in as apostrophes: "dogs'" becomes "dogs". Each word begins
  // with a letter, so none ends up empty.
  for (auto& w : words)
    while (!w.empty() && w.back() == '\'') w.pop_back();
  return words;
}

std::vector<SpokenText> course_spoken_texts(const Course& course, const std::vector<PackageMovie>& exercise_movies) {
  std::vector<SpokenText> texts;
  for (const auto& unit : course.units) {
    const std::string where = unit.file.string() + ": unit " + std::to_string(unit.number) + ", poster";
    texts.push_back({unit.sentence, where + ", sentence"});
    for (std::size_t k = 0; k < unit.words.size(); ++k)
      texts.push_back({unit.words[k].spoken, where + ", words[" + std::to_string(k) + "]"});
  }
  for (const auto& movie : exercise_movies)
    for (const auto& [file, text] : movie.speech)
      texts.push_back({text, movie.path + ".movie: " + speaker_of(movie, file) + " says it"});
  return texts;
}

void check_pronunciations(const std::vector<SpokenText>& texts, const std::string& flite, const std::string& voice,
                          const CmuDictionary& dictionary, const fs::path& cache_folder) {
  // The set's sorted order makes the listing, and so the cache key, independent of the order of
  // the texts and of repeated words.
  std::set<std::string> distinct;
  for (const auto& t : texts)
    for (const auto& w : spoken_words(t.text)) distinct.insert(lower(w));
  const std::vector<std::string> words(distinct.begin(), distinct.end());
  if (words.empty()) return;
  const auto phones = flite_phones(words, flite, voice, cache_folder);
  // at() finds every word, since the same split and lower-casing built the map. The word goes in
  // as written, because its capitals decide whether it may be spelled.
  for (const auto& t : texts)
    for (const auto& w : spoken_words(t.text))
      if (auto problem = pronunciation_problem(w, phones.at(lower(w)), dictionary))
        throw CourseError(t.place + ": \"" + t.text + "\": " + *problem);
}

}  // namespace coursebuild
