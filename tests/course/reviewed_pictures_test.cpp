// The reviewed pictures list: a word on it keeps the picture chosen for a five-year-old in every
// unit, and the list itself keeps one picture to one word.
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/course/course_build_fixture.hpp"
#include "tests/course/course_fixture.hpp"
#include "tools/course-build/course_source.hpp"
#include "tools/course-build/process_runner.hpp"

namespace {

using course_test::BrokenCase;
using course_test::edit_json;
using course_test::edit_unit;
using course_test::expect_each_refused;
using course_test::have_pictures;
using course_test::read_json;
using coursebuild::load_course;
namespace fs = std::filesystem;

const fs::path kListName = coursebuild::kReviewedPicturesFile;

TEST(ReviewedPictures, EveryListedWordOfTheSampleCourseUsesItsListedPicture) {
  if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  const auto list = read_json(fs::path(COURSE_SOURCE_DIR) / kListName);
  std::map<std::string, std::string> listed;
  for (const auto& e : list["pictures"]) listed[coursebuild::folded_word(e["word"])] = e["picture"];
  ASSERT_GE(listed.size(), 20u);
  const auto course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  std::set<std::string> seen;
  for (const auto& unit : course.units)
    for (const auto& w : unit.words) {
      auto it = listed.find(coursebuild::folded_word(w.text));
      if (it == listed.end()) continue;
      EXPECT_EQ(w.picture, it->second) << "unit " << unit.number << " " << w.text;
      seen.insert(it->first);
    }
  // The list names words the course has, not words long gone.
  EXPECT_EQ(seen.size(), listed.size());
  // Pictures a child named with another word (microphone, egg, headphones, bags, plate) stay out.
  for (const auto& [word, old_picture] : std::vector<std::pair<std::string, std::string>>{
           {"sing", "1f3a4"}, {"cooking", "1f373"}, {"listen", "1f3a7"}, {"shop", "1f6cd"}, {"eat", "1f37d"},
           {"read", "1f4d6"}, {"wash", "1f9fc"}, {"call", "1f4de"}, {"magic", "1fa84"}, {"sofa", "1f6cb"}, {"bowl", "1f963"}})
    EXPECT_NE(listed.at(word), old_picture) << word;
}

// The course's own pictures, made from Twemoji parts, are named by what they show; each one a unit
// names comes from course/pictures and reaches the package beside the poster that shows it, and
// the folder holds no picture the course has stopped using.
TEST(ReviewedPictures, TheCoursesOwnPicturesComeFromItsFolderIntoThePackage) {
  if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  const fs::path own_dir = fs::path(COURSE_SOURCE_DIR) / coursebuild::kOwnPicturesFolder;
  const auto course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  std::set<std::string> used;
  for (const auto& unit : course.units)
    for (const auto& w : unit.words) {
      if (coursebuild::PictureSources::is_code_point(w.picture)) continue;
      ASSERT_TRUE(coursebuild::PictureSources::is_own_name(w.picture)) << w.picture;
      used.insert(w.picture);
      const fs::path copied = fs::path(COURSE_PACKAGE) / "contents/mainScenes/units" /
                              ("unit" + std::to_string(unit.number)) / "pics" / (w.picture + ".svg");
      ASSERT_TRUE(fs::is_regular_file(copied)) << copied;
      EXPECT_EQ(fs::file_size(copied), fs::file_size(own_dir / (w.picture + ".svg"))) << copied;
    }
  EXPECT_GE(used.size(), 10u);
  for (const auto& entry : fs::directory_iterator(own_dir)) {
    if (entry.path().extension() != ".svg") continue;
    EXPECT_TRUE(used.count(entry.path().stem().string())) << entry.path() << " is used by no word";
  }
  // A name that reads as a code point is looked for among the Twemoji pictures, never in the folder.
  const auto sources = coursebuild::PictureSources::of_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  EXPECT_EQ(sources.file("1f431"), fs::path(COURSE_PICTURES_DIR) / "1f431.svg");
  EXPECT_EQ(sources.file("child-reading"), own_dir / "child-reading.svg");
  for (const char* not_own : {"bead", "1f431", "Child-reading", "child_reading", "child--reading", "-child", "../x"})
    EXPECT_FALSE(coursebuild::PictureSources::is_own_name(not_own)) << not_own;
}

std::string file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The own pictures are made by course/pictures/compose.py from the Twemoji SVGs; the files kept in
// the folder are what its recipes make today, so that a changed recipe can't ship a stale picture.
TEST(ReviewedPictures, TheOwnPicturesAreWhatTheirRecipesMake) {
  if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  const fs::path own_dir = fs::path(COURSE_SOURCE_DIR) / coursebuild::kOwnPicturesFolder;
  const fs::path made = course_test::fresh_folder("own-pictures");
  const auto run = coursebuild::run_program(
      {"python3", (own_dir / "compose.py").string(), COURSE_PICTURES_DIR, "--out", made.string()});
  if (!run.started) GTEST_SKIP() << "python3 is missing";
  ASSERT_TRUE(run.ok()) << run.errors;
  auto svgs_in = [](const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".svg") names.insert(entry.path().filename().string());
    return names;
  };
  const auto kept = svgs_in(own_dir);
  ASSERT_EQ(svgs_in(made), kept);
  for (const auto& name : kept) EXPECT_EQ(file_text(made / name), file_text(own_dir / name)) << name;
}

TEST(ReviewedPictures, AWordOffItsListedPictureStopsTheBuildNamingUnitAndWord) {
  if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  auto edit_list = [](std::function<void(nlohmann::json&)> edit) { return edit_json(kListName, std::move(edit)); };
  auto word_index = [](const nlohmann::json& unit, const std::string& word) {
    for (std::size_t i = 0; i < unit["words"].size(); ++i)
      if (unit["words"][i]["word"] == word) return i;
    return std::size_t{0};
  };
  const std::vector<BrokenCase> cases = {
      // The old microphone back for "sing" in unit 43, a picture no other word uses.
      {"old picture back", edit_unit(43, [&](auto& d) { d["words"][word_index(d, "sing")]["picture"] = "1f3a4"; }),
       {"unit43.json", "unit 43", "\"sing\"", "\"1f3a4\"", "reviewed"}},
      // Case does not count: "Cooking" is the listed "cooking".
      {"word in capitals", edit_unit(34, [&](auto& d) {
         auto& w = d["words"][word_index(d, "cooking")];
         w["word"] = "Cooking";
         w["picture"] = "1f373";
       }),
       {"unit34.json", "unit 34", "\"Cooking\"", "\"1f373\""}},
      {"word reviewed twice", edit_list([](auto& d) { d["pictures"].push_back(d["pictures"][0]); }),
       {"reviewed_pictures.json", "is reviewed twice"}},
      {"one picture for two listed words", edit_list([](auto& d) { d["pictures"][1]["picture"] = d["pictures"][0]["picture"]; }),
       {"reviewed_pictures.json", "pictures[1].picture", "two words"}},
      {"entry without a reason", edit_list([](auto& d) { d["pictures"][2].erase("review"); }),
       {"reviewed_pictures.json", "pictures[2].review", "missing"}},
      {"unknown listed picture", edit_list([](auto& d) { d["pictures"][0]["picture"] = "1f9ff9"; }),
       {"reviewed_pictures.json", "pictures[0].picture", "unknown picture"}},
      // An own picture the folder does not hold, and a name that is neither kind of picture.
      {"own picture missing", edit_unit(44, [&](auto& d) { d["words"][word_index(d, "walk")]["picture"] = "walking-fast"; }),
       {"unit44.json", "picture", "unknown picture \"walking-fast\"", "pictures"}},
      {"own picture misnamed", edit_unit(44, [&](auto& d) { d["words"][word_index(d, "walk")]["picture"] = "Walking"; }),
       {"unit44.json", "picture", "\"Walking\"", "not a Twemoji code point", "own pictures"}},
      {"own picture in the list missing", edit_list([](auto& d) { d["pictures"][0]["picture"] = "nowhere-picture"; }),
       {"reviewed_pictures.json", "pictures[0].picture", "unknown picture \"nowhere-picture\""}},
  };
  expect_each_refused(cases, "reviewed-pictures");
}

}  // namespace
