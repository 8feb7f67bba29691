// What the checker says of a movie's cost to a screen: the player's own refusal, warnings near
// the budget, every movie's figures; and long sounds that start together, of which the player
// streams only one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/content_package.hpp"
#include "media/movie_cost.hpp"
#include "media/movie_file.hpp"
#include "package_layout.hpp"
#include "tools/content-check/package_checker.hpp"

namespace fs = std::filesystem;

namespace {

// Makes the folders on the way, since an ofstream can't, and replaces the file if it exists.
// Binary mode matters for the MP3 bytes that are passed as text.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Wraps symbol definitions in the smallest movie the tests need. The caller's text must define a
// symbol named Root and be valid JSON between braces.
std::string movie(const std::string& symbols) {
  return R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {)" + symbols + "}}";
}

// n one-shape clips in one symbol.
std::string many_shapes(int n) {
  // The tests below expect 2n + 1 clips from this, for example 7 for n = 3 and 200001 for n =
  // 100000, but only n shapes.
  std::string children;
  for (int i = 0; i < n; ++i) children += std::string(i ? "," : "") + R"({"symbol": "Dot"})";
  return movie(R"("Root": {"children": [)" + children + R"(]},
                  "Dot": {"children": [{"shape": {"type": "rect", "width": 2, "height": 2, "fill": "#000000"}}]})");
}

// The fixtures' 1.57 s tone ten times over: a 16 s MP3, which the player can only stream.
std::string long_tone() {
  std::ifstream in(std::string(COURSE_FIXTURES) + "/sdl/sounds/tone.mp3", std::ios::binary);
  const std::string tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out;
  // MP3 is a run of frames with no header for the whole file, so copies laid end to end play as
  // one sound: 10 x 1.57 s is 15.7 s, past the 12 s named in the expected message.
  for (int i = 0; i < 10; ++i) out += tone;
  return out;
}

// rfind with position 0 tests for a prefix, so lines of other movies that merely mention this file
// further on are left out.
std::vector<std::string> lines_about(const std::vector<std::string>& lines, const std::string& file) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind(file, 0) == 0 || l.rfind("warning: " + file, 0) == 0) out.push_back(l);
  return out;
}

}  // namespace

TEST(CostCheck, AMovieThePlayerRefusesIsReportedInThePlayersOwnWords) {
  PackageLayout package;
  write(package.file("extra/many.movie"), many_shapes(100000));
  // The player's loader takes the name without its extension, while the checker reports the file
  // with it.
  const media::MovieFileResult player = media::load_movie_file(media::ContentPackage(package.root()), "extra/many");
  ASSERT_EQ(player.movie, nullptr);

  content_check::PackageChecker checker(package.root(), "main");
  const auto report = checker.run();
  // Compares whole vectors, so there must be exactly one line about the movie, equal to the
  // player's error to the letter.
  EXPECT_EQ(lines_about(report.lines(), "extra/many.movie"), std::vector<std::string>{player.error})
      << "the checker's verdict and line are the player's";
  // The costs are looked at after run(), which reads the movies.
  const auto figures = std::find_if(checker.costs().begin(), checker.costs().end(),
                                    [](const auto& f) { return f.file == "extra/many.movie"; });
  ASSERT_NE(figures, checker.costs().end());
  EXPECT_EQ(figures->cost.clips, 200001u);
  EXPECT_FALSE(figures->first_frame_ms) << "a refused movie is not drawn";
}

TEST(CostCheck, AMovieNearTheBudgetIsAWarningAndThePackageStaysClean) {
  PackageLayout package;
  // The smallest count over a quarter: 2000 / 4 + 1 = 501. The expected warning spells out both
  // numbers and must follow a change of the budget.
  const std::uint64_t over_a_quarter = media::MovieCost::kMaxShapes / 4 + 1;
  write(package.file("extra/busy.movie"), many_shapes(static_cast<int>(over_a_quarter)));
  content_check::PackageChecker checker(package.root(), "main");
  const auto report = checker.run();
  // Warnings don't count against clean(). The message is evaluated only on failure, so front()
  // isn't called on an empty list when the package is clean.
  EXPECT_TRUE(report.clean()) << report.lines().front();
  EXPECT_EQ(lines_about(report.warning_lines(), "extra/busy.movie"),
            std::vector<std::string>{"warning: extra/busy.movie: it draws 501 shapes and text fields at once, over a "
                                     "quarter of the 2000 a screen may have (the player refuses a movie above it)"});
}

TEST(CostCheck, EveryMovieHasItsFiguresAndFirstFrame) {
  PackageLayout package;
  write(package.file("extra/small.movie"), many_shapes(3));
  content_check::PackageChecker checker(package.root(), "main");
  checker.run();
  // One row of figures for each movie read; a movie that was skipped would show as a difference
  // here.
  ASSERT_EQ(static_cast<int>(checker.costs().size()), checker.movies_read());
  for (const auto& f : checker.costs()) {
    EXPECT_TRUE(f.first_frame_ms) << f.file;
    EXPECT_GT(f.cost.clips, 0u) << f.file;
  }
  const auto small = std::find_if(checker.costs().begin(), checker.costs().end(),
                                  [](const auto& f) { return f.file == "extra/small.movie"; });
  ASSERT_NE(small, checker.costs().end());
  // The compared prefix stops before the measured time, which differs from run to run; the text
  // after the number is checked separately.
  EXPECT_EQ(small->line().rfind("extra/small.movie: 7 clips, 3 shapes and texts, pictures 0.0 MiB, first frame ", 0), 0u)
      << small->line();
  EXPECT_NE(small->line().find(" ms at 1920 x 1080"), std::string::npos) << small->line();
}

TEST(CostCheck, LongSoundsThatStartTogetherAreReported) {
  struct Case {
    const char* what;
    std::string symbols;
    std::string line;   // empty: no problem
  };
  // The movie lies in extra/, and its sound paths are relative to that folder, so "sounds/a.mp3"
  // is reported as extra/sounds/a.mp3.
  const std::string c = "extra/sounds/";
  // The order of the names is part of the expected text: a child's sound is named before that of
  // the root holding it.
  const std::vector<Case> cases{
      {"three long timeline sounds on the first frame",
       R"("Root": {"sounds": [{"path": "sounds/a.mp3"}, {"path": "sounds/b.mp3"}, {"path": "sounds/c.mp3"}]})",
       "symbol Root: sounds " + c + "a.mp3, " + c + "b.mp3 and " + c + "c.mp3 start together as the movie shows"},
      {"a long sound of the root and one of a child built with it",
       R"("Root": {"sounds": [{"path": "sounds/a.mp3"}], "children": [{"symbol": "Song"}]},
          "Song": {"sounds": [{"path": "sounds/b.mp3"}]})",
       "symbol Root: sounds " + c + "b.mp3 and " + c + "a.mp3 start together as the movie shows"},
      {"two long sounds on a later frame",
       R"("Root": {"frames": 3, "sounds": [{"frame": 3, "path": "sounds/a.mp3"}, {"frame": 3, "path": "sounds/b.mp3"}]})",
       "symbol Root: sounds " + c + "a.mp3 and " + c + "b.mp3 start together on frame 3"},
      {"a long sound beside a short one", R"("Root": {"sounds": [{"path": "sounds/a.mp3"}, {"path": "sounds/word.mp3"}]})",
       ""},
      {"long sounds on frames of their own",
       R"("Root": {"frames": 2, "sounds": [{"frame": 1, "path": "sounds/a.mp3"}, {"frame": 2, "path": "sounds/b.mp3"}]})", ""},
  };
  const std::string song = long_tone();
  for (const auto& k : cases) {
    PackageLayout package;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) write(package.file(c + name), song);
    // A single tone of 1.57 s serves as the short sound. It is copied after the long ones because
    // write() makes the folder and copy_file doesn't.
    fs::copy_file(std::string(COURSE_FIXTURES) + "/sdl/sounds/tone.mp3", package.file(c + "word.mp3"));
    write(package.file("extra/song.movie"), movie(k.symbols));
    const auto lines = lines_about(content_check::PackageChecker(package.root(), "main").run().lines(), "extra/song.movie");
    if (k.line.empty()) {
      EXPECT_TRUE(lines.empty()) << k.what << ": " << lines.front();
      continue;
    }
    // Must be an ASSERT, as lines[0] is read next; a failure ends the test and leaves the later
    // cases unrun.
    ASSERT_EQ(lines.size(), 1u) << k.what;
    EXPECT_EQ(lines[0].rfind("extra/song.movie: " + k.line, 0), 0u) << k.what << ": " << lines[0];
    EXPECT_NE(lines[0].find("each lasts longer than 12 s, the longest sound played whole: one long sound streams at a "
                            "time, so only one of them is heard"),
              std::string::npos)
        << lines[0];
  }
}

TEST(CostCheck, TheSampleCourseKeepsAWideMarginUnderEveryBudget) {
  content_check::PackageChecker checker(COURSE_PACKAGE, COURSE_LAUNCHER);
  const auto report = checker.run();
  // Keeps the loop below from passing over an empty or wrong package.
  ASSERT_GT(checker.costs().size(), 100u);
  for (const auto& f : checker.costs()) {
    // Multiplying the cost avoids the rounding of a division. The margins are a twentieth of the
    // budget for clips and picture bytes and a tenth for shapes, which is 200 of 2000.
    EXPECT_LE(f.cost.clips * 20, media::MovieCost::kMaxClips) << f.line();
    EXPECT_LE(f.cost.shapes * 10, media::MovieCost::kMaxShapes) << f.line();
    EXPECT_LE(f.cost.picture_bytes * 20, media::MovieCost::kMaxPictureBytes) << f.line();
  }
  // Warnings about the first frame are let through, since drawing time depends on the machine; the
  // budget figures don't.
  for (const auto& w : report.warning_lines())
    EXPECT_NE(w.find("first frame"), std::string::npos) << "no budget warning: " << w;
}
