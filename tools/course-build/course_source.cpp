/*
 * Reads a course's JSON files into a Course and stops at the first fault with a CourseError that
 * names the file and, where there is one, the entry. load_course drives it: the main file first,
 * with its voices and pictures, then the units, the checks that compare words and pictures across
 * units, and last the songs. Fields are fetched through Reader, which checks presence and type,
 * while the read_ functions add ranges and defaults. Picture names pass through check_picture, so
 * a loaded course names pictures that existed as files when it was read.
 */
#include "tools/course-build/course_source.hpp"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/course-build/course_error.hpp"
#include "tools/course-build/picture_words_check.hpp"

namespace coursebuild {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Never returns, which lets callers use a value right after the check that guards it, with no else
// branch.
[[noreturn]] void fail(const fs::path& file, const std::string& entry, const std::string& what) {
  throw CourseError(file.string() + ": " + entry + ": " + what);
}

// Takes the file as one JSON value; text left over after that value is a parse error too.
json read_json(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw CourseError(file.string() + ": cannot be read (is the file missing?)");
  try {
    return json::parse(in);
  } catch (const json::parse_error& e) {
    throw CourseError(file.string() + ": not valid JSON: " + e.what());
  }
}

// Typed access that names the entry when a field is missing or has the wrong type.
struct Reader {
  // A reference, not a copy: the path given to a Reader has to outlive it.
  const fs::path& file;

  // Returns a reference into obj, so the document must stay alive while the result is used. An
  // empty entry means the top level of the file, where the key alone names the fault: "title"
  // rather than "words[2].picture".
  const json& field(const json& obj, const std::string& entry, const std::string& key) const {
    if (!obj.is_object()) fail(file, entry, "must be an object");
    auto it = obj.find(key);
    if (it == obj.end()) fail(file, entry.empty() ? key : entry + "." + key, "is missing");
    return *it;
  }
  // A text made of spaces and tabs alone counts as empty, but other texts are returned as written,
  // with no trimming.
  std::string text(const json& obj, const std::string& entry, const std::string& key) const {
    const json& v = field(obj, entry, key);
    std::string name = entry.empty() ? key : entry + "." + key;
    if (!v.is_string()) fail(file, name, "must be a text");
    auto s = v.get<std::string>();
    if (s.find_first_not_of(" \t") == std::string::npos) fail(file, name, "must not be empty");
    return s;
  }
  // The file's "number", which must be the one its name gives ("unit7.json" holds unit 7).
  int file_number(const json& doc, int expected, const std::string& what) const {
    int n = integer(doc, "", "number");
    if (n != expected)
      fail(file, "number", "is " + std::to_string(n) + " but the file is " + what + " " + std::to_string(expected));
    return n;
  }
  // A number written with a decimal point is refused even when it is whole: 3 passes, 3.0 does
  // not.
  int integer(const json& obj, const std::string& entry, const std::string& key) const {
    const json& v = field(obj, entry, key);
    if (!v.is_number_integer()) fail(file, entry.empty() ? key : entry + "." + key, "must be a whole number");
    return v.get<int>();
  }
  // Whole numbers pass here as well, so a beat may be written 1 or 1.0.
  double number(const json& obj, const std::string& entry, const std::string& key) const {
    const json& v = field(obj, entry, key);
    if (!v.is_number()) fail(file, entry.empty() ? key : entry + "." + key, "must be a number");
    return v.get<double>();
  }
  const json& list(const json& obj, const std::string& entry, const std::string& key) const {
    const json& v = field(obj, entry, key);
    if (!v.is_array()) fail(file, entry.empty() ? key : entry + "." + key, "must be a list");
    return v;
  }
};

// The shape of the name decides which folder is searched, and the code point shape is tried first.
// The name's form is checked before the file is looked up, so a misspelt form and a missing file
// get different messages.
void check_picture(const PictureSources& pictures, const fs::path& file, const std::string& entry,
                   const std::string& name) {
  if (PictureSources::is_code_point(name)) {
    if (!fs::is_regular_file(pictures.file(name)))
      fail(file, entry, "unknown picture \"" + name + "\" (no " + name + ".svg in " + pictures.twemoji_dir.string() + ")");
    return;
  }
  if (!PictureSources::is_own_name(name))
    fail(file, entry, "\"" + name + "\" is not a Twemoji code point such as \"1f431\" nor the name of one of the course's " +
                          "own pictures such as \"child-reading\"");
  if (!fs::is_regular_file(pictures.file(name)))
    fail(file, entry, "unknown picture \"" + name + "\" (no " + name + ".svg in " + pictures.own_dir.string() + ")");
}

// The engine decides what the other fields mean: speed is words a minute for espeak-ng but per
// cent of the voice's own pace for flite. For espeak-ng both speed and pitch are required; for
// flite speed falls back to 100 and a pitch is refused rather than ignored. Without an "engine"
// the voice is read as espeak-ng. If the value is not an object, contains answers false and the
// fetch of "name" reports it.
VoiceSettings read_voice(const Reader& r, const json& doc, const std::string& key) {
  const json& v = r.field(doc, "", key);
  VoiceSettings voice;
  voice.engine = v.contains("engine") ? r.text(v, key, "engine") : kEspeakEngine;
  voice.name = r.text(v, key, "name");
  static const std::regex voice_name("[A-Za-z0-9+_-]+");
  if (!std::regex_match(voice.name, voice_name)) fail(r.file, key + ".name", "is not a voice name such as \"en-us\"");
  if (voice.engine == kEspeakEngine) {
    voice.speed = r.integer(v, key, "speed");
    voice.pitch = r.integer(v, key, "pitch");
    if (voice.speed < 80 || voice.speed > 450) fail(r.file, key + ".speed", "must lie between 80 and 450 words a minute");
    if (voice.pitch < 0 || voice.pitch > 99) fail(r.file, key + ".pitch", "must lie between 0 and 99");
  } else if (voice.engine == kFliteEngine) {
    // flite answers a voice name it does not know with its default voice and no warning.
    static const std::set<std::string> flite_voices{"awb", "awb_time", "kal", "kal16", "rms", "slt"};
    if (!flite_voices.count(voice.name))
      fail(r.file, key + ".name", "\"" + voice.name + "\" is not one of flite's voices: awb, awb_time, kal, kal16, rms, slt");
    voice.speed = v.contains("speed") ? r.integer(v, key, "speed") : 100;
    voice.pitch = 0;
    if (voice.speed < 50 || voice.speed > 200)
      fail(r.file, key + ".speed", "must lie between 50 and 200 (per cent of the flite voice's own pace)");
    if (v.contains("pitch")) fail(r.file, key + ".pitch", "a flite voice keeps its own pitch; leave pitch out");
  } else {
    fail(r.file, key + ".engine", "\"" + voice.engine + "\" is not a speech engine: espeak-ng or flite");
  }
  return voice;
}

// Optional fields fall back to their neighbours: menu_title to title, and a word's spoken form to
// the word itself. The number inside the file must match the one its name was built from, so a
// copied file whose number was not changed is caught.
CourseUnit read_unit(const fs::path& file, int number, const PictureSources& sources) {
  const json doc = read_json(file);
  Reader r{file};
  CourseUnit unit;
  unit.file = file;
  unit.number = r.file_number(doc, number, "unit");
  unit.title = r.text(doc, "", "title");
  unit.menu_title = doc.contains("menu_title") ? r.text(doc, "", "menu_title") : unit.title;
  unit.sentence = r.text(doc, "", "sentence");
  const json& words = r.list(doc, "", "words");
  if (words.empty()) fail(file, "words", "the unit has no words");
  if (words.size() < kMinWords || words.size() > kMaxWords)
    fail(file, "words", "holds " + std::to_string(words.size()) + " words; a unit needs " +
                            std::to_string(kMinWords) + " to " + std::to_string(kMaxWords));
  // Repeats are found by exact comparison, so "Cat" and "cat" count as two words here.
  std::set<std::string> seen;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string entry = "words[" + std::to_string(i) + "]";
    CourseWord w;
    w.text = r.text(words[i], entry, "word");
    w.picture = r.text(words[i], entry, "picture");
    w.spoken = words[i].contains("say") ? r.text(words[i], entry, "say") : w.text;
    // Without a "pace" the word keeps the default pace of CourseWord. The course builder
    // multiplies it into the voice's speed: pace 80 with speed 150 is spoken at 120.
    if (words[i].contains("pace")) {
      w.pace = r.integer(words[i], entry, "pace");
      if (w.pace < 50 || w.pace > 150) fail(file, entry + ".pace", "must lie between 50 and 150 (per cent of the voice's speed)");
    }
    check_picture(sources, file, entry + ".picture", w.picture);
    if (!seen.insert(w.text).second) fail(file, entry + ".word", "\"" + w.text + "\" appears twice in the unit");
    unit.words.push_back(std::move(w));
  }
  return unit;
}

// Splits the melody at white space. "|" can stand between notes as a divider and adds nothing.
// "F#4:2" gives pitch F#4 for 2 beats, "C4" lasts 1 beat, and "-:3" is a rest of 3 beats, whose
// pitch is left at its default. Lengths run from 1 to 8 whole beats; a melody of nothing but
// dividers is refused.
std::vector<SongNote> read_melody(const fs::path& file, const std::string& melody) {
  static const std::regex note("([A-G][#b]?[1-7]|-)(:([1-8]))?");
  std::vector<SongNote> notes;
  std::istringstream in(melody);
  std::string token;
  while (in >> token) {
    if (token == "|") continue;
    std::smatch m;
    if (!std::regex_match(token, m, note))
      fail(file, "melody", "\"" + token + "\" is not a note such as C4, F#4, G4:2 or - for a rest");
    SongNote n;
    if (m[1] != "-") n.pitch = m[1];
    n.beats = m[3].matched ? std::stoi(m[3]) : 1;
    notes.push_back(n);
  }
  if (notes.empty()) fail(file, "melody", "holds no notes");
  return notes;
}

// Follows the same steps as read_unit, with the melody handed to read_melody.
CourseSong read_song(const fs::path& file, int number, const PictureSources& sources) {
  const json doc = read_json(file);
  Reader r{file};
  CourseSong song;
  song.file = file;
  song.number = r.file_number(doc, number, "song");
  song.title = r.text(doc, "", "title");
  const json& lines = r.list(doc, "", "lines");
  if (lines.empty()) fail(file, "lines", "the song has no lines");
  // Lines are not fetched through Reader's text, so an empty line is allowed as long as it is a
  // text.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].is_string()) fail(file, "lines[" + std::to_string(i) + "]", "must be a text");
    song.lines.push_back(lines[i].get<std::string>());
  }
  song.melody = read_melody(file, r.text(doc, "", "melody"));
  song.beat_seconds = r.number(doc, "", "beat");
  if (song.beat_seconds < 0.15 || song.beat_seconds > 1.5) fail(file, "beat", "must lie between 0.15 and 1.5 seconds");
  const json& pictures = r.list(doc, "", "pictures");
  if (pictures.empty() || pictures.size() > 6) fail(file, "pictures", "must hold 1 to 6 pictures");
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const std::string entry = "pictures[" + std::to_string(i) + "]";
    if (!pictures[i].is_string()) fail(file, entry, "must be a text");
    check_picture(sources, file, entry, pictures[i].get<std::string>());
    song.pictures.push_back(pictures[i].get<std::string>());
  }
  return song;
}

// The reviewed pictures: words whose picture was looked at for a five-year-old, each held to the
// picture chosen for it, so that a unit file cannot quietly bring back a picture a child would not
// name with the word (a frying pan for "cooking"). A course without the list has nothing reviewed.
void check_reviewed_pictures(const fs::path& file, const PictureSources& sources, const std::vector<CourseUnit>& units) {
  if (!fs::exists(file)) return;
  const json doc = read_json(file);
  Reader r{file};
  const json& entries = r.list(doc, "", "pictures");
  // Keys are folded here and again at the lookup below, so both sides must go through folded_word
  // or a reviewed word would slip past unmatched.
  std::map<std::string, std::string> chosen;  // folded word to its picture
  std::set<std::string> reviewed_pictures;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string entry = "pictures[" + std::to_string(i) + "]";
    const std::string word = r.text(entries[i], entry, "word");
    const std::string picture = r.text(entries[i], entry, "picture");
    r.text(entries[i], entry, "review");  // every entry says why its picture is the one
    check_picture(sources, file, entry + ".picture", picture);
    if (!chosen.emplace(folded_word(word), picture).second)
      fail(file, entry + ".word", "\"" + word + "\" is reviewed twice");
    // Together with the check above this makes the list one to one: a word has one picture and a
    // picture one word.
    if (!reviewed_pictures.insert(picture).second)
      fail(file, entry + ".picture", "\"" + picture + "\" is listed for two words; one picture names one word");
  }
  for (const auto& unit : units)
    for (std::size_t i = 0; i < unit.words.size(); ++i) {
      const CourseWord& w = unit.words[i];
      auto it = chosen.find(folded_word(w.text));
      // Words that are not on the list pass; the list binds just the words it names.
      if (it == chosen.end() || it->second == w.picture) continue;
      fail(unit.file, "words[" + std::to_string(i) + "].picture",
           "unit " + std::to_string(unit.number) + ", word \"" + w.text + "\": picture \"" + w.picture +
               "\" is not the reviewed \"" + it->second + "\" (" + file.filename().string() + ")");
    }
}

}  // namespace

// One or more groups of 2 to 6 lower-case hex digits joined by hyphens, such as "1f431" or
// "1f468-200d-1f33e". The whole name must match, and capitals do not.
bool PictureSources::is_code_point(const std::string& picture) {
  static const std::regex shape("[0-9a-f]{2,6}(-[0-9a-f]{2,6})*");
  return std::regex_match(picture, shape);
}

// Code points win where the two shapes overlap: "bed" and "face" consist of hex digits, so they
// are not own names and would be looked for among the Twemoji files. An own picture needs a name
// that cannot be read as hex, such as "child-reading".
bool PictureSources::is_own_name(const std::string& picture) {
  static const std::regex shape("[a-z][a-z0-9]*(-[a-z0-9]+)*");
  return std::regex_match(picture, shape) && !is_code_point(picture);
}

// Builds the path without looking at the disk. A name of neither shape lands in own_dir, so
// callers have to test for the file themselves.
fs::path PictureSources::file(const std::string& picture) const {
  return (is_code_point(picture) ? twemoji_dir : own_dir) / (picture + ".svg");
}

// The order matters: the picture folder is checked before any file is read, since otherwise the
// first code point would be reported as an unknown picture when the whole folder is absent.
Course load_course(const fs::path& course_dir, const fs::path& twemoji_dir) {
  if (!fs::is_directory(twemoji_dir))
    throw CourseError(twemoji_dir.string() + ": the Twemoji pictures are missing (run scripts/setup)");
  const PictureSources sources = PictureSources::of_course(course_dir, twemoji_dir);
  const fs::path main_file = course_dir / "course.json";
  const json doc = read_json(main_file);
  Reader r{main_file};
  Course course;
  course.title = r.text(doc, "", "title");
  course.subtitle = r.text(doc, "", "subtitle");
  course.voice = read_voice(r, doc, "voice");
  // The songs are sung by a flite voice, word by word (song_audio.hpp): the course's own unless
  // song_voice names another.
  const bool own_song_voice = doc.contains("song_voice");
  // Names the entry the teacher has to change: song_voice.engine if the course has a song_voice,
  // else voice.engine, together with the hint that a separate singer can be given. It ends in
  // fail, so it does not return.
  auto refuse_song_engine = [&] {
    fail(main_file, own_song_voice ? "song_voice.engine" : "voice.engine",
         "the songs are sung by a flite voice: give \"engine\": \"flite\" here" +
             std::string(own_song_voice ? "" : ", or a flite song_voice such as {\"engine\": \"flite\", \"name\": \"rms\"}"));
  };
  // Checked before the rest of song_voice, so that a festival or espeak-ng singer hears why.
  const json* singer = own_song_voice ? &doc["song_voice"] : nullptr;
  // An engine that is missing or not a text is let through here, and read_voice deals with it.
  if (singer && singer->is_object() && singer->contains("engine") && (*singer)["engine"].is_string() &&
      (*singer)["engine"].get<std::string>() != kFliteEngine)
    refuse_song_engine();
  course.song_voice = own_song_voice ? read_voice(r, doc, "song_voice") : course.voice;
  // Catches what the early check lets through: a song_voice without an engine, which read_voice
  // takes as espeak-ng, and a course voice that is not flite when there is no song_voice.
  if (course.song_voice.engine != kFliteEngine) refuse_song_engine();
  const json& pictures = r.field(doc, "", "pictures");
  if (!pictures.is_object()) fail(main_file, "pictures", "must be an object");
  // "intro" holds a list and the other roles a single picture. A role that is not in the required
  // list below is still checked and stored.
  for (const auto& [role, value] : pictures.items()) {
    const std::string entry = "pictures." + role;
    if (role == "intro") {
      if (!value.is_array() || value.empty()) fail(main_file, entry, "must be a list of pictures");
      for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string item = entry + "[" + std::to_string(i) + "]";
        if (!value[i].is_string()) fail(main_file, item, "must be a text");
        check_picture(sources, main_file, item, value[i].get<std::string>());
        course.intro_pictures.push_back(value[i].get<std::string>());
      }
      continue;
    }
    if (!value.is_string()) fail(main_file, entry, "must be a text");
    check_picture(sources, main_file, entry, value.get<std::string>());
    course.pictures[role] = value.get<std::string>();
  }
  // Tested after the loop, when all given roles are known; the first one missing in this order is
  // reported.
  for (const char* role : {"launcher", "poster_tab", "workbook_tab", "quiet_tab", "menu_return", "review", "review_tab",
                           "all_reviews", "songs", "website", "email", "exit"})
    if (!course.pictures.count(role)) fail(main_file, std::string("pictures.") + role, "is missing");
  if (course.intro_pictures.empty()) fail(main_file, "pictures.intro", "is missing");

  // Units are appended in number order, so unit n sits at index n - 1.
  for (int n = 1; n <= kUnitCount; ++n)
    course.units.push_back(read_unit(course_dir / "units" / ("unit" + std::to_string(n) + ".json"), n, sources));
  // These checks take the full list of units, so they run after the loop, and before the songs are
  // read.
  check_picture_words(course.units);
  check_reviewed_pictures(course_dir / kReviewedPicturesFile, sources, course.units);
  for (int n = 1; n <= kSongCount; ++n)
    course.songs.push_back(read_song(course_dir / "songs" / ("song" + std::to_string(n) + ".json"), n, sources));
  return course;
}

}  // namespace coursebuild
