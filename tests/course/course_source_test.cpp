/*
 * Checks how load_course reads a course's source: first the sample as it stands, then copies with
 * one thing changed. The valid change gives the songs a voice of their own. The invalid ones sit
 * in a table of cases, each with a step that breaks a copy and the pieces of text its error must
 * hold, and expect_each_refused runs them one by one. The sample's own source folder is only read.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/course/course_build_fixture.hpp"
#include "tests/course/course_fixture.hpp"
#include "tools/course-build/course_source.hpp"

namespace {

using namespace course_test;
using coursebuild::load_course;

// The sample is meant to cover many poster layouts, so this pins which word counts occur in it.
// Changing the number of words in a unit can fail this test even if the course still loads.
TEST(CourseSource, TheSampleCourseHoldsEveryPosterSize) {
  if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  const auto course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  // Fatal, because units[13] is read below and would lie outside a shorter list.
  ASSERT_EQ(course.units.size(), 45u);
  // A set drops repeats, so the 45 units come down to 14 different sizes. How many units share a
  // size is not checked.
  std::set<std::size_t> sizes;
  for (const auto& u : course.units) sizes.insert(u.words.size());
  EXPECT_EQ(sizes, (std::set<std::size_t>{3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 24}));
  EXPECT_EQ(course.units[13].title, "My Things / My Friends 1");
  EXPECT_EQ(course.songs.size(), 5u);
}

// The songs are sung by the course's own voice unless course.json names a song_voice.
TEST(CourseSource, SongsAreSungByTheCourseVoiceOrTheSongVoice) {
  if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  // The untouched source has to give the songs the course's voice: name and speed are compared
  // with course.voice, not with fixed values.
  const auto course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  EXPECT_EQ(course.song_voice.engine, "flite");
  EXPECT_EQ(course.song_voice.name, course.voice.name);
  EXPECT_EQ(course.song_voice.speed, course.voice.speed);

  const fs::path dir = copy_of_course("song-voice");
  auto doc = read_json(dir / "course.json");
  // Only song_voice is written; the voice entry stays as it was, which lets the last check show
  // that the two are kept apart.
  doc["song_voice"] = {{"engine", "flite"}, {"name", "slt"}, {"speed", 90}};
  write_json(dir / "course.json", doc);
  const auto own = load_course(dir, COURSE_PICTURES_DIR);
  EXPECT_EQ(own.song_voice.name, "slt");
  EXPECT_EQ(own.song_voice.speed, 90);
  EXPECT_EQ(own.voice.name, course.voice.name) << "the words keep the course's voice";
}

// Every case must fail with an error that tells an editor of the course where to look: the file,
// mostly the entry, and often the reason. Indexes in the messages count from 0, so words[2] is the
// third word.
TEST(CourseSource, BrokenSourceIsReportedWithFileAndEntry) {
  if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  // Assigning a whole object, as in d["voice"] = {...}, replaces the old one with all its fields,
  // while d["voice"]["engine"] = ... changes one field and leaves the rest. The cases below use
  // both, so check which one a new case needs.
  auto edit_course = [](std::function<void(nlohmann::json&)> edit) { return edit_json("course.json", std::move(edit)); };
  // The word-count cases lean on the sample's smallest and largest units: unit 17 drops from 3
  // words to 2, and unit 19 grows from 24 to 25. If those units change size, the expected messages
  // must change with them.
  const std::vector<BrokenCase> cases = {
      {"unknown picture", edit_unit(7, [](auto& d) { d["words"][2]["picture"] = "1f9ff9"; }),
       {"unit7.json", "words[2].picture", "unknown picture \"1f9ff9\""}},
      {"not a code point", edit_unit(3, [](auto& d) { d["words"][0]["picture"] = "../../etc/passwd"; }),
       {"unit3.json", "words[0].picture", "not a Twemoji code point"}},
      {"unit without words", edit_unit(12, [](auto& d) { d["words"] = nlohmann::json::array(); }),
       {"unit12.json", "words", "no words"}},
      {"too few words", edit_unit(17, [](auto& d) { d["words"].erase(0); }), {"unit17.json", "holds 2 words"}},
      {"too many words", edit_unit(19, [](auto& d) { d["words"].push_back({{"word", "more"}, {"picture", "1f431"}}); }),
       {"unit19.json", "holds 25 words"}},
      {"word twice", edit_unit(7, [](auto& d) { d["words"][1]["word"] = d["words"][0]["word"]; }),
       {"unit7.json", "words[1].word", "appears twice"}},
      {"word missing its text", edit_unit(9, [](auto& d) { d["words"][4].erase("word"); }),
       {"unit9.json", "words[4].word", "missing"}},
      {"pace out of range", edit_unit(36, [](auto& d) { d["words"][5]["pace"] = 20; }),
       {"unit36.json", "words[5].pace", "between 50 and 150"}},
      {"wrong unit number", edit_unit(30, [](auto& d) { d["number"] = 31; }), {"unit30.json", "number"}},
      {"missing unit", [](const fs::path& dir) { fs::remove(dir / "units" / "unit45.json"); }, {"unit45.json", "cannot be read"}},
      {"not JSON", [](const fs::path& dir) { std::ofstream(dir / "units" / "unit2.json") << "{ \"number\": 2,"; },
       {"unit2.json", "not valid JSON"}},
      {"bad note",
       [](const fs::path& dir) {
         // The notes on either side are left plausible and the message must quote "H4", so the
         // error has to name the bad note and not just the melody.
         auto doc = read_json(dir / "songs" / "song3.json");
         doc["melody"] = "C4 H4 G4";
         write_json(dir / "songs" / "song3.json", doc);
       },
       {"song3.json", "melody", "\"H4\""}},
      {"voice too fast",
       [](const fs::path& dir) {
         // Changes the speed alone and keeps the course's engine and voice name, so the error has
         // to be about voice.speed.
         auto doc = read_json(dir / "course.json");
         doc["voice"]["speed"] = 900;
         write_json(dir / "course.json", doc);
       },
       {"course.json", "voice.speed"}},
      {"unknown speech engine", edit_course([](auto& d) { d["voice"]["engine"] = "say"; }),
       {"course.json", "voice.engine", "\"say\""}},
      {"voice flite lacks", edit_course([](auto& d) { d["voice"] = {{"engine", "flite"}, {"name", "en-us"}}; }),
       {"course.json", "voice.name", "not one of flite's voices"}},
      {"pitch for a flite voice", edit_course([](auto& d) { d["voice"] = {{"engine", "flite"}, {"name", "rms"}, {"pitch", 60}}; }),
       {"course.json", "voice.pitch"}},
      // The songs are sung by flite (festival only counts their syllables): an espeak-ng course
      // voice needs a flite song_voice, and a song_voice must be flite's.
      {"songs by an espeak-ng course voice", edit_course([](auto& d) { d["voice"] = {{"name", "en-us"}, {"speed", 120}, {"pitch", 50}}; }),
       {"course.json", "voice.engine", "sung by a flite voice", "song_voice"}},
      {"songs by espeak-ng", edit_course([](auto& d) { d["song_voice"] = {{"name", "en-us"}, {"speed", 120}, {"pitch", 50}}; }),
       {"course.json", "song_voice.engine", "sung by a flite voice"}},
      {"songs by festival", edit_course([](auto& d) { d["song_voice"] = {{"engine", "festival"}, {"name", "kal_diphone"}}; }),
       {"course.json", "song_voice.engine", "sung by a flite voice"}},
      {"no such singer", edit_course([](auto& d) { d["song_voice"] = {{"engine", "flite"}, {"name", "kal_diphone"}}; }),
       {"course.json", "song_voice.name", "not one of flite's voices"}},
  };
  // All cases can share one folder name because the folder is emptied and copied again before
  // each, so one case's damage can't reach the next. A case that loads without error is recorded
  // and the rest still run.
  expect_each_refused(cases, "broken-source");
}

}  // namespace
