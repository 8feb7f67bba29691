/*
 * Checks the rule that one picture stands for one word across the whole course, while one word may
 * have several pictures. The first test feeds small hand-made units straight to the check and
 * looks for fragments of its error message. The second changes one word in a copy of the real
 * course and expects loading it to fail with the same kind of message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/course/course_fixture.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/course_source.hpp"
#include "tools/course-build/picture_words_check.hpp"

namespace {

using namespace course_test;
using coursebuild::CourseError;
using coursebuild::CourseUnit;
using coursebuild::CourseWord;

CourseUnit unit(int number, std::vector<CourseWord> words) {
  CourseUnit u;
  u.number = number;
  u.title = "Unit";
  u.sentence = "Hello.";
  u.words = std::move(words);
  u.file = "course/units/unit" + std::to_string(number) + ".json";
  return u;
}

// The text fills both the first and the last field, with the picture between them.
CourseWord word(const std::string& text, const std::string& picture) { return {text, picture, text}; }

struct PictureCase {
  const char* what;
  std::vector<CourseUnit> units;
  std::vector<std::string> message_holds;  // empty: the units pass
};

TEST(PictureWords, OnePictureNamesOneWordAcrossTheCourse) {
  // The later use is the one reported, with the earlier one named beside it: in unit 5 "pan" takes
  // 1f373 at index 0, so "cook" at index 2 gives words[2].picture. Capitals don't make a new word,
  // so "Dad" and "dad" may share 1f468.
  const std::vector<PictureCase> cases = {
      {"every picture its own word",
       {unit(1, {word("cat", "1f408"), word("dog", "1f415")}), unit(2, {word("ball", "26bd")})},
       {}},
      {"one word in two units", {unit(3, {word("ball", "26bd")}), unit(9, {word("ball", "26bd")})}, {}},
      {"the same word written with a capital", {unit(27, {word("Dad", "1f468")}), unit(28, {word("dad", "1f468")})}, {}},
      {"one word with two pictures", {unit(14, {word("cat", "1f408")}), unit(25, {word("cat", "1f431")})}, {}},
      {"two words on one picture in two units",
       {unit(25, {word("dog", "1f436"), word("cat", "1f431")}), unit(41, {word("ball", "26bd"), word("kitten", "1f431")})},
       {"unit41.json", "words[1].picture", "\"1f431\"", "\"kitten\" in unit 41", "\"cat\" in unit 25",
        "unit25.json words[1]"}},
      {"two words on one picture in one unit",
       {unit(5, {word("pan", "1f373"), word("spoon", "1f944"), word("cook", "1f373")})},
       {"unit5.json", "words[2].picture", "\"1f373\"", "\"cook\" in unit 5", "\"pan\" in unit 5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      coursebuild::check_picture_words(c.units);
      // Reached only when nothing was thrown, so a case that lists message parts fails here, and
      // one that lists none fails in the catch below.
      EXPECT_TRUE(c.message_holds.empty()) << "no error";
    } catch (const CourseError& e) {
      EXPECT_FALSE(c.message_holds.empty()) << e.what();
      for (const auto& part : c.message_holds) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }
}

// The check runs where the course source is read: a teacher who gives a known picture a new
// word hears about it before anything is built.
TEST(PictureWords, ReadingTheCourseRefusesAPictureGivenASecondWord) {
  if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  // The unchanged course must load first, so that the error further down can only come from the
  // edited word.
  EXPECT_NO_THROW(coursebuild::load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR));
  const fs::path dir = copy_of_course("picture-words");
  const fs::path file = dir / "units" / "unit41.json";
  auto doc = read_json(file);
  doc["words"][1] = {{"word", "kitten"}, {"picture", "1f408"}};
  write_json(file, doc);
  try {
    coursebuild::load_course(dir, COURSE_PICTURES_DIR);
    ADD_FAILURE() << "no error";
  } catch (const CourseError& e) {
    // "cat" is never written by this test: it has to come from the course itself, which must go on
    // using 1f408 for that word.
    for (const char* part : {"unit41.json", "words[1].picture", "\"1f408\"", "\"kitten\"", "\"cat\""})
      EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
  }
}

}  // namespace
