// The voices of the built sample course's workbooks and reviews: every spoken clip names a sound
// the package holds, and a child who opens a page hears it.
#include <algorithm>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "exercises/register_classes.hpp"
#include "media/content_package.hpp"
#include "media/movie_reader.hpp"
#include "media/testing/driver.hpp"
#include "poster/register_classes.hpp"
#include "shell/register_classes.hpp"
#include "tests/course/course_fixture.hpp"

namespace {

using namespace course_test;

// The folder of the built course, set by the build as a macro.
const fs::path kPackage = COURSE_PACKAGE;
// The closing slash matters: the prefix tests below then match only files inside this folder, not
// a sibling whose name starts the same way.
constexpr const char* kSpeech = "contents/mainScenes/speech/";

// Takes a path relative to the package, with forward slashes and without its extension.
// `rfind(prefix, 0) == 0` is a starts-with test; under a unit only the movie named `workbook`
// counts, so `contents/mainScenes/units/unit3/workbook` passes and the unit's other movies don't.
bool is_exercise_movie(const std::string& path) {
  return path.rfind("contents/mainScenes/review/review", 0) == 0 ||
         (path.rfind("contents/mainScenes/units/unit", 0) == 0 && path.ends_with("/workbook"));
}

// Checks both directions: each sound a spoken clip names must be a file of the package, and the
// speech folder must hold exactly the sentences that were named on the way.
TEST(SpokenPackage, EveryExerciseMovieSpeaksOnlySoundsThePackageHoldsAndEverySentenceIsSaid) {
  if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  ASSERT_TRUE(fs::is_directory(kPackage / kSpeech)) << "no sample course with speech in " << kPackage;
  std::set<std::string> named_sentences;
  int movies = 0;
  for (const auto& e : fs::recursive_directory_iterator(kPackage)) {
    if (e.path().extension() != ".movie") continue;
    // Brought to the form `is_exercise_movie` expects; `generic_string` gives forward slashes on
    // any platform.
    const std::string path = fs::relative(e.path(), kPackage).replace_extension().generic_string();
    if (!is_exercise_movie(path)) continue;
    SCOPED_TRACE(path);
    ++movies;
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    auto read = media::read_movie(text, path, path + ".movie", [](std::string_view) {});
    ASSERT_TRUE(read.movie) << read.error;
    int spoken = 0;
    for (const auto& [name, symbol] : read.movie->symbols) {
      if (symbol.class_name != "SpokenClip") continue;
      ++spoken;
      ASSERT_TRUE(symbol.settings.contains("sound")) << name;
      // A clip names its sound relative to its movie's folder, so it is resolved from there into a
      // path within the package.
      const auto file = media::ContentPackage::resolve(read.movie->folder(), symbol.settings.at("sound").as_string());
      ASSERT_TRUE(file) << name << " names a sound outside the package";
      EXPECT_TRUE(fs::is_regular_file(kPackage / *file)) << name << ": " << *file << " is not in the package";
      // Sounds elsewhere in the package, such as the words of a unit, must exist too, but only
      // sentences are collected. The set holds a sentence shared by several movies once.
      if (file->rfind(kSpeech, 0) == 0) named_sentences.insert(*file);
    }
    EXPECT_GT(spoken, 10) << "words, speaker buttons and overlay voices";
  }
  // Guards the loop itself: if the path test stopped matching some movies, the checks above would
  // pass by skipping them.
  EXPECT_EQ(movies, 44 + 8);
  std::set<std::string> made;
  // Paths are taken relative to the package, the same form as the resolved names, so the two sets
  // can be compared directly. A leftover file fails this as much as a missing one.
  for (const auto& e : fs::directory_iterator(kPackage / kSpeech))
    made.insert(fs::relative(e.path(), kPackage).generic_string());
  EXPECT_EQ(made, named_sentences) << "the speech folder holds what the movies say, nothing else";
}

// The real behaviours on the built package, as the program runs them.
class SpokenWalk : public ::testing::Test {
 protected:
  // gtest makes a new fixture for each test, so each walk starts at the menu of a newly opened
  // course. A skip or a failed assertion here keeps the test body from running.
  void SetUp() override {
    if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
    d = open_built_course_at_menu();
    ASSERT_NE(d, nullptr) << "the built course does not reach its menu";
  }
  // The sounds playing now from `folder` of the package.
  std::vector<std::string> playing_from(const std::string& folder) const {
    std::vector<std::string> out;
    for (const auto& f : d->sound().now_playing())
      if (f.rfind(folder, 0) == 0) out.push_back(f);
    return out;
  }
  std::vector<std::string> sentences() const { return playing_from(kSpeech); }
  // Returns nothing because gtest's ASSERT macros need a void function. Button numbers start at 0,
  // so `btnUnit0` opens unit 1. Each click has to settle before the next one can find its button.
  void open_workbook_of_unit1() {
    ASSERT_TRUE(d->click("mainMenu_mc/btnUnit0"));
    d->settle();
    ASSERT_TRUE(d->click("mainTab_mc/btnTab1"));
    d->settle();
    d->tick();  // the page speaks on the frame after it shows
    ASSERT_TRUE(d->showing("exe_b"));
  }
  std::unique_ptr<media::testing::Driver> d;
};

TEST_F(SpokenWalk, EachWorkbookPageSaysItsInstructionAsItOpensAndItsWordsWhenPressed) {
  open_workbook_of_unit1();
  const auto page1 = sentences();
  ASSERT_EQ(page1.size(), 1u) << "page 1 says its instruction";
  // The message is built only when the check fails, so `front()` is not called on an empty list.
  EXPECT_TRUE(d->sound().missing().empty()) << d->sound().missing().front();

  ASSERT_TRUE(d->click("exe_b/q1"));
  EXPECT_EQ(sentences(), std::vector<std::string>{}) << "a word silences the instruction";
  // Words come from the units' folders and instructions from the speech folder, which is how the
  // test tells the two apart.
  EXPECT_EQ(playing_from("contents/mainScenes/units/").size(), 1u) << "and is said alone";
  ASSERT_TRUE(d->click("exe_b/speaker"));
  EXPECT_EQ(sentences(), page1) << "the speaker button says it again";

  ASSERT_TRUE(d->click("next_mc"));
  // One frame has to pass before a newly shown page speaks.
  d->tick();
  const auto page2 = sentences();
  ASSERT_EQ(page2.size(), 1u) << "page 2 says its own instruction";
  EXPECT_NE(page2, page1);
  ASSERT_TRUE(d->click("back_mc"));
  d->tick();
  EXPECT_EQ(sentences(), page1) << "page 1 speaks again when the child comes back";

  ASSERT_TRUE(d->click("mainTab_mc/btnTab0"));
  d->settle();
  EXPECT_EQ(sentences(), std::vector<std::string>{}) << "another tab silences the workbook";
  // Read at the end, so the log covers the whole walk.
  for (const auto& line : d->log()) EXPECT_EQ(line.find("stays silent"), std::string::npos) << line;
}

TEST_F(SpokenWalk, AReviewSaysTheInstructionOfItsFirstExerciseOnly) {
  ASSERT_TRUE(d->click("mainMenu_mc/btnUnit10"));
  d->settle();
  ASSERT_TRUE(d->click("mainTab_mc/btnTab0"));
  d->settle();
  d->tick();
  // The second exercise is already on show here, so the single sentence below means that it kept
  // quiet.
  ASSERT_TRUE(d->showing("exercise2/speaker"));
  ASSERT_EQ(sentences().size(), 1u);
  // Copied before the click, since the next call to `sentences` reports what plays by then. One
  // sentence before and one after means the two instructions don't sound together.
  const auto first = sentences();
  ASSERT_TRUE(d->click("exercise2/speaker"));
  ASSERT_EQ(sentences().size(), 1u);
  EXPECT_NE(sentences(), first) << "the second exercise's button says its own instruction";
}

}  // namespace
