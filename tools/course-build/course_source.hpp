#pragma once

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace coursebuild {

// One word of a unit's poster: what is written under the picture, the Twemoji code point of the
// picture, and what the voice says (usually the word itself).
// A word as the course compares words: case does not count ("Mom" is "mom").
inline std::string folded_word(const std::string& text) {
  std::string out;
  for (unsigned char c : text) out += static_cast<char>(std::tolower(c));
  return out;
}

struct CourseWord {
  std::string text{};
  std::string picture{};
  std::string spoken{};
  int pace = 100;  // per cent of the course voice's speed (a number said slowly for counting)
};

struct CourseUnit {
  int number = 0;
  std::string title{};              // on the unit's tab screen
  std::string menu_title{};         // on its menu button: `title` unless the unit file names one
  std::string sentence{};          // said when the unit's poster opens, and written at its top
  std::vector<CourseWord> words{}; // 3 to 24
  std::filesystem::path file{};    // where it came from, for messages
};

struct SongNote {
  std::string pitch;               // "C4", or empty for a rest
  int beats = 1;
};

struct CourseSong {
  int number = 0;
  std::string title;
  std::vector<std::string> lines;  // the rhyme, one sung line each
  std::vector<SongNote> melody;
  double beat_seconds = 0.4;
  std::vector<std::string> pictures;
  std::filesystem::path file;
};

// Which speech engine says the course's texts, and how. For espeak-ng, `speed` is in words a
// minute and `pitch` runs from 0 to 99; a flite voice keeps its own pitch and takes `speed` as a
// percentage of its own pace.
struct VoiceSettings {
  std::string name = "en-us";
  int speed = 130;                 // words per minute; slower than espeak-ng's 175 for children
  int pitch = 50;
  std::string engine = "espeak-ng";
};

inline constexpr const char* kEspeakEngine = "espeak-ng";
inline constexpr const char* kFliteEngine = "flite";

struct Course {
  std::string title;
  std::string subtitle;
  VoiceSettings voice;
  VoiceSettings song_voice;                         // a flite voice: `voice` unless course.json names one
  std::map<std::string, std::string> pictures;      // role ("exit", "review", ...) to code point
  std::vector<std::string> intro_pictures;
  std::vector<CourseUnit> units;                    // units 1..45 in order
  std::vector<CourseSong> songs;                    // songs 1..5 in order
};

inline constexpr int kUnitCount = 45;
inline constexpr int kSongCount = 5;
inline constexpr int kMinWords = 3;
inline constexpr int kMaxWords = 24;
// The course's list of words whose pictures were reviewed for a five-year-old (word, picture,
// why); a word on it must use its listed picture in every unit.
inline constexpr const char* kReviewedPicturesFile = "reviewed_pictures.json";

// Where the course's pictures come from: Twemoji's SVGs, named by code point ("1f431"), and the
// course's own pictures made from Twemoji parts, in course/pictures/ and named by what they show
// ("child-reading"), so that a name never reads as a code point.
inline constexpr const char* kOwnPicturesFolder = "pictures";
struct PictureSources {
  std::filesystem::path twemoji_dir;  // <code point>.svg
  std::filesystem::path own_dir;      // <name>.svg

  static PictureSources of_course(const std::filesystem::path& course_dir, const std::filesystem::path& twemoji_dir) {
    return {twemoji_dir, course_dir / kOwnPicturesFolder};
  }
  static bool is_code_point(const std::string& picture);
  static bool is_own_name(const std::string& picture);
  // The SVG a picture name stands for, whether or not it exists.
  std::filesystem::path file(const std::string& picture) const;
};

// Reads course.json, units/unitN.json and songs/songN.json from `course_dir` and checks them
// against the pictures in `picture_dir` (one <code point>.svg each) and the course's own
// pictures in course_dir/pictures, and against the reviewed
// pictures list when the course has one. Throws CourseError naming
// the file and entry at the first fault.
Course load_course(const std::filesystem::path& course_dir, const std::filesystem::path& picture_dir);

}  // namespace coursebuild
