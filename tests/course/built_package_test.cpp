/*
 * Checks the sample course package on disk and then the build that makes it. The reading tests go
 * from a movie's path through read() to its symbols and placements, and compare those with the
 * sound and picture files lying beside the movies. The last two tests run build_course into
 * folders of their own: one compares the result with the shared package by path and size, the
 * other makes the build fail and looks at what is left in the output folder.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "media/movie.hpp"
#include "media/movie_reader.hpp"
#include "tests/course/course_build_fixture.hpp"
#include "tests/course/course_fixture.hpp"
#include "tools/course-build/course_builder.hpp"
#include "tools/course-build/course_error.hpp"

namespace {

using namespace course_test;
using namespace coursebuild;

// The files of a package by their path inside it, with their sizes.
std::map<std::string, std::uintmax_t> files_of(const fs::path& package) {
  // The map sorts by path, so two packages compare with == whatever order the directories are
  // walked in. Only sizes are kept: two files of equal length but different bytes count as the
  // same.
  std::map<std::string, std::uintmax_t> files;
  for (const auto& e : fs::recursive_directory_iterator(package))
    if (e.is_regular_file()) files[fs::relative(e.path(), package).generic_string()] = e.file_size();
  return files;
}

// The sample course as the build wrote it (the package target), shared by every test of the run:
// the tests here only read it, and a test that must change a package works on a copy.
class BuiltPackage : public ::testing::Test {
 protected:
  // A skip or a fatal failure here keeps the test's body from running. Lacking pictures only skip
  // the test, but with the pictures there, a package without its launcher is an error.
  void SetUp() override {
    if (!have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
    ASSERT_TRUE(fs::is_regular_file(kPackage / (std::string(COURSE_LAUNCHER) + ".movie")))
        << "no sample course in " << kPackage << "; the build makes it (target course_package)";
  }
  // Takes the path inside the package without ".movie". A movie that doesn't parse is recorded as
  // a failure and comes back null, so callers assert the result before using it. Warnings are
  // dropped unless the caller passes a list.
  static std::shared_ptr<media::Movie> read(const std::string& movie_path, std::vector<std::string>* warnings = nullptr) {
    std::ifstream in(kPackage / (movie_path + ".movie"));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    auto r = media::read_movie(text, movie_path, movie_path + ".movie", [&](std::string_view w) {
      if (warnings) warnings->emplace_back(w);
    });
    EXPECT_TRUE(r.movie) << r.error;
    return r.movie;
  }
  // Looks only at the symbol's own placements, not deeper ones, and returns the first of that name
  // or null. The pointer leads into the symbol, so the movie must outlive it.
  static const media::Placement* child(const media::Symbol& s, const std::string& name) {
    for (const auto& p : s.placements)
      if (p.name == name) return &p;
    return nullptr;
  }

  static inline const fs::path kPackage = COURSE_PACKAGE;
};

TEST_F(BuiltPackage, EveryMovieReadsCleanlyAndNamesOnlyFilesThatExist) {
  int movies = 0;
  for (const auto& e : fs::recursive_directory_iterator(kPackage)) {
    if (e.path().extension() != ".movie") continue;
    ++movies;
    // Without an argument replace_extension drops the ".movie" that read() puts back:
    // "song/song1.movie" becomes "song/song1".
    std::string path = fs::relative(e.path(), kPackage).replace_extension().generic_string();
    SCOPED_TRACE(path);
    std::vector<std::string> warnings;
    auto movie = read(path, &warnings);
    ASSERT_TRUE(movie);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    for (const auto& asset : movie->assets) EXPECT_TRUE(fs::is_regular_file(kPackage / asset)) << asset;
  }
  // Without this count an empty package would pass, as the loop would have nothing to check.
  EXPECT_GE(movies, 45) << "a poster for each unit at least";
}

TEST_F(BuiltPackage, HoldsEveryScreenOfTheLayoutAndNoWorkbookForUnit25) {
  for (const char* m : {COURSE_LAUNCHER, "intro", "menu1", "unitTab", "unitTab1", "unitTab2", "unitTab3", "unitTab4", "review", "song"})
    EXPECT_TRUE(fs::is_regular_file(kPackage / (std::string(m) + ".movie"))) << m;
  for (int s = 1; s <= 5; ++s) {
    EXPECT_TRUE(fs::is_regular_file(kPackage / ("song/song" + std::to_string(s) + ".movie")));
    // The size bound rejects a song file that exists but holds next to nothing.
    EXPECT_GT(fs::file_size(kPackage / ("song/music/song" + std::to_string(s) + ".mp3")), 10000u);
  }
  for (int r = 1; r <= 8; ++r)
    EXPECT_TRUE(fs::is_regular_file(kPackage / ("contents/mainScenes/review/review" + std::to_string(r) + ".movie")));
  for (int n = 1; n <= 45; ++n) {
    SCOPED_TRACE("unit " + std::to_string(n));
    const fs::path unit = kPackage / ("contents/mainScenes/units/unit" + std::to_string(n));
    // Comparing with n != 25 works both ways: a workbook lacking elsewhere fails, and so does one
    // that turns up in unit 25.
    EXPECT_EQ(fs::is_regular_file(unit / "workbook.movie"), n != 25);
    EXPECT_TRUE(fs::is_regular_file(unit / "sounds/add-U.mp3"));
    // The poster's pictures and its word sounds agree: btn k says sounds/poster/word k.
    auto poster = read("contents/mainScenes/units/unit" + std::to_string(n) + "/poster");
    ASSERT_TRUE(poster);
    const auto* root = poster->symbol(poster->root);
    ASSERT_TRUE(root && !root->placements.empty());
    // The poster clip is taken by position, as the root's first placement, so anything placed
    // before it in the root would break the checks below.
    const auto* clip = poster->symbol(root->placements[0].symbol);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->class_name, "Symbol1copy_1");
    // objNum decides how many buttons are looked for. With 7 they are btn0 to btn6, each with its
    // word0.mp3 to word6.mp3.
    const int count = clip->settings.at("objNum").as_int();
    for (int k = 0; k < count; ++k) {
      const auto* btn = child(*clip, "btn" + std::to_string(k));
      ASSERT_TRUE(btn) << "btn" << k;
      const auto* picture = poster->symbol(btn->symbol);
      ASSERT_TRUE(picture);
      EXPECT_GE(picture->frame_count, 10) << "an animation from frame 2";
      // A stop on frame 1 holds the picture still until something starts it.
      EXPECT_TRUE(picture->stops.count(1));
      EXPECT_TRUE(fs::is_regular_file(unit / ("sounds/poster/word" + std::to_string(k) + ".mp3")));
    }
    // One past the end must be absent in both places. Together with the loop this makes objNum the
    // exact count, not just a lower bound.
    EXPECT_FALSE(child(*clip, "btn" + std::to_string(count)));
    EXPECT_FALSE(fs::exists(unit / ("sounds/poster/word" + std::to_string(count) + ".mp3")));
  }
  EXPECT_TRUE(fs::is_regular_file(kPackage / "CREDITS.txt"));
  EXPECT_TRUE(fs::is_regular_file(kPackage / "LICENSE-GRAPHICS.txt"));
}

TEST_F(BuiltPackage, ThePreloaderShowsEachPercentOnItsOwnFrame) {
  auto launcher = read(COURSE_LAUNCHER);
  ASSERT_TRUE(launcher && launcher->stage);
  EXPECT_EQ(launcher->stage->width, 1280);
  EXPECT_EQ(launcher->stage->height, 720);
  const auto* scene = launcher->symbol("Scene");
  ASSERT_TRUE(scene);
  const auto* preloader = child(*scene, "preloader");
  ASSERT_TRUE(preloader && child(*scene, "loadingTxt"));
  const auto* bar_symbol = launcher->symbol(preloader->symbol);
  ASSERT_TRUE(bar_symbol);
  EXPECT_EQ(bar_symbol->frame_count, 100);
  const auto& bar = bar_symbol->placements.back();
  // With no third key to bend the line, each of the 99 steps adds 0.01: frame 50 gets 0.01 + 49 x
  // 0.01 = 0.5.
  ASSERT_EQ(bar.keys.size(), 2u);
  // Linear between 1 % on frame 1 and 100 % on frame 100 makes frame p show p %.
  EXPECT_DOUBLE_EQ(*bar.keys[0].scale_x, 0.01);
  EXPECT_EQ(bar.keys[1].frame, 100);
  EXPECT_DOUBLE_EQ(*bar.keys[1].scale_x, 1.0);
}

// A second build from the same source and cache makes no sound and writes the same files.
TEST_F(BuiltPackage, ARebuildMakesNoSoundAndTheSamePackage) {
  const fs::path out = fresh_folder("package-again") / "content";
  const auto again = build_course(build_options(COURSE_SOURCE_DIR, out));
  EXPECT_EQ(again.sounds_made, 0);
  const auto built = files_of(kPackage), rebuilt = files_of(out);
  EXPECT_EQ(rebuilt, built);
  // Counts the files on disk by extension, so the totals the build reports are checked against
  // what it really wrote.
  int movies = 0, sounds = 0;
  for (const auto& [path, size] : rebuilt) {
    movies += fs::path(path).extension() == ".movie";
    sounds += fs::path(path).extension() == ".mp3";
  }
  EXPECT_EQ(again.movies, movies);
  EXPECT_EQ(again.sounds, sounds);
}

TEST_F(BuiltPackage, ABrokenSourceStopsTheBuildAndKeepsTheGoodPackage) {
  const fs::path out = fresh_folder("package-kept") / "content";
  // Puts a good package where the failing build will write, so that there is something to lose.
  fs::copy(kPackage, out, fs::copy_options::recursive);
  const auto intro_size = fs::file_size(out / "intro.movie");

  const fs::path broken = copy_of_course("broken-course");
  auto unit = read_json(broken / "units/unit7.json");
  unit["words"][1]["picture"] = "1f9ff9";
  write_json(broken / "units/unit7.json", unit);
  try {
    build_course(build_options(broken, out));
    // A non-fatal failure, so the checks on the kept package below still run when the build
    // wrongly succeeds.
    ADD_FAILURE() << "the build went on";
  } catch (const CourseError& e) {
    EXPECT_NE(std::string(e.what()).find("unit7.json: words[1].picture"), std::string::npos) << e.what();
  }
  // The intro's size and the 45 posters stand for the whole package here; the other files are not
  // compared.
  EXPECT_EQ(fs::file_size(out / "intro.movie"), intro_size);
  int posters = 0;
  for (int n = 1; n <= 45; ++n)
    posters += fs::is_regular_file(out / ("contents/mainScenes/units/unit" + std::to_string(n) + "/poster.movie"));
  EXPECT_EQ(posters, 45);
}

}  // namespace
