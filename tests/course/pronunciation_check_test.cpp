// The build refuses a spoken text the voice spells out ("Shh" as "ess aitch aitch") or says
// against the CMU dictionary, naming where the text is and the word.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/course/course_fixture.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/pronunciation_check.hpp"
#include "tools/course-build/process_runner.hpp"

namespace {

using namespace coursebuild;

// A few entries in festival's format, enough for the cases below.
CmuDictionary small_dictionary() {
  CmuDictionary d;
  // Each line is one entry: the word, its part of speech or nil, then its syllables with their
  // stress. "a" and "read" come twice because a word may have several pronunciations. The single
  // letters give the phones that spelling a word produces: "s", "h", "h" make eh s ey ch ey ch,
  // the first case below.
  for (const char* line : {R"(("h" nil (((ey ch) 1))))", R"(("s" nil (((eh s) 1))))", R"(("t" nil (((t iy) 1))))",
                           R"(("v" nil (((v iy) 1))))", R"(("a" dt (((ax) 0))))", R"(("a" n (((ey) 1))))",
                           R"(("to" nil (((t uw) 1))))", R"(("hush" nil (((hh ah sh) 1))))",
                           R"(("read" nil (((r iy d) 1))))", R"(("read" vbd (((r eh d) 1))))"})
    d.add_entry_line(line);
  return d;
}

// The phones are written by hand, so the rules are tried without running the voice or loading the
// full dictionary.
TEST(PronunciationCheck, RefusesAWordSaidLetterByLetterOrAgainstTheDictionary) {
  const CmuDictionary d = small_dictionary();
  struct Case {
    const char* written;
    const char* phones;
    bool refused;
  };
  const Case cases[] = {
      {"Shh", "eh s ey ch ey ch", true},   // spelled out: a word, not letters
      {"hush", "hh ah sh", false},
      {"TV", "t iy v iy", false},          // capitals are meant to be spelled
      {"a", "ax", false},                  // one letter
      {"to", "t ax", false},               // flite's reduced vowel is the same word
      {"read", "r eh d", false},           // any of the dictionary's pronunciations
      {"hush", "hh ae sh", true},          // not one of them
      {"ladybug", "l ey d iy b ah g", false},  // not in the dictionary: said by rule, as a word
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    // An empty result means the word is accepted; otherwise it holds the message, printed below if
    // a fine word is refused.
    const auto problem = pronunciation_problem(c.written, c.phones, d);
    EXPECT_EQ(problem.has_value(), c.refused) << problem.value_or("");
    if (problem) {
      // The message has to quote the word exactly as written, capitals included, so that it can be
      // found in the course text.
      EXPECT_NE(problem->find(std::string("\"") + c.written + "\""), std::string::npos) << *problem;
    }
  }
  // Spaces and punctuation part the words and are dropped, but the apostrophe stays inside "Let's"
  // and capitals are kept, since "TV" may be spelled out and "Shh" may not.
  EXPECT_EQ(spoken_words("Shh! Let's go, Mom."), (std::vector<std::string>{"Shh", "Let's", "go", "Mom"}));
}

TEST(PronunciationCheck, ATextIsPlacedByUnitPosterAndThePageWhoseInstructionSaysIt) {
  Course course;
  CourseUnit unit;
  unit.number = 27;
  unit.file = "course/units/unit27.json";
  unit.sentence = "Shh!";
  unit.words = {{"dad", "1f468", "dad"}};
  course.units.push_back(unit);
  PackageMovie workbook;
  workbook.path = "contents/mainScenes/units/unit3/workbook";
  // Sounds are named relative to the movie's folder, while the speech map uses package paths: from
  // contents/mainScenes/units/unit3, ../../speech/press-a-word.mp3 leads to
  // contents/mainScenes/speech/press-a-word.mp3. The symbol's name decides the wording of the
  // place: Page2Exercise_speaker gives a page's instruction, Voice_well-done the feedback overlay.
  workbook.document = {{"symbols",
                        {{"Page2Exercise_speaker", {{"settings", {{"sound", "../../speech/press-a-word.mp3"}}}}},
                         {"Voice_well-done", {{"settings", {{"sound", "../../speech/well-done.mp3"}}}}}}}};
  workbook.speech = {{"contents/mainScenes/speech/press-a-word.mp3", "Press a word."},
                     {"contents/mainScenes/speech/well-done.mp3", "Well done!"}};
  const auto texts = course_spoken_texts(course, {workbook});
  // One sentence, one word and two workbook sounds make four. The count is asserted because the
  // lines below index into the list, which holds the poster's texts before the workbook's.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].place, "course/units/unit27.json: unit 27, poster, sentence");
  EXPECT_EQ(texts[1].place, "course/units/unit27.json: unit 27, poster, words[0]");
  EXPECT_EQ(texts[2].place, "contents/mainScenes/units/unit3/workbook.movie: the instruction of Page2Exercise says it");
  EXPECT_EQ(texts[3].place, "contents/mainScenes/units/unit3/workbook.movie: the feedback overlay (well-done.mp3) says it");
}

TEST(PronunciationCheck, TheRealVoiceSpellsShhAndTheBuildNamesWhere) {
  if (!run_program({"flite", "-lv"}).ok()) GTEST_SKIP() << "flite missing; run scripts/setup";
  if (!std::filesystem::is_regular_file(kCmuDictionary)) GTEST_SKIP() << "no CMU dictionary; run scripts/setup";
  const CmuDictionary d = CmuDictionary::load(kCmuDictionary);
  const auto cache = course_test::fresh_folder("pronunciation-check");
  // The first text differs from the refused one below only in "Hush" for "Shh", so that word alone
  // accounts for the refusal. "T V" shows that letters written apart may be said as letters.
  const std::vector<SpokenText> fine = {{"Hush! Dad is sleeping.", "unit 27, poster, sentence"},
                                        {"T V", "unit 2, poster, words[3]"}};
  EXPECT_NO_THROW(check_pronunciations(fine, "flite", "rms", d, cache));
  try {
    check_pronunciations({{"Shh! Dad is sleeping.", "unit 27, poster, sentence"}}, "flite", "rms", d, cache);
    // Reached only if nothing was thrown; without it the test would pass when the check accepts
    // "Shh".
    ADD_FAILURE() << "Shh was let through";
  } catch (const CourseError& e) {
    const std::string said = e.what();
    EXPECT_NE(said.find("unit 27, poster, sentence"), std::string::npos) << said;
    EXPECT_NE(said.find("\"Shh\""), std::string::npos) << said;
    EXPECT_NE(said.find("eh s ey ch ey ch"), std::string::npos) << said;
  }
}

}  // namespace
