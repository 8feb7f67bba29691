#include <gtest/gtest.h>

#include <filesystem>

#include "media/movie_file.hpp"

namespace {

const media::ContentPackage package(std::string(COURSE_FIXTURES) + "/media");

std::uint64_t size_of(const std::string& package_path) {
  return std::filesystem::file_size(package.file(package_path));
}

}  // namespace

TEST(MovieFile, ProgressCountsTheFileThenEachAssetAndEndsAtTheTotal) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> steps;
  auto r = media::load_movie_file(package, "good/full", [&](std::uint64_t loaded, std::uint64_t total) {
    steps.emplace_back(loaded, total);
  });
  ASSERT_NE(r.movie, nullptr) << r.error;
  const std::uint64_t file = size_of("good/full.movie");
  const std::uint64_t total = file + size_of("good/pics/cat.svg") + size_of("good/sounds/hello.mp3");
  ASSERT_EQ(steps.size(), 1 + r.movie->assets.size()) << "one report for the file and one per asset";
  EXPECT_EQ(steps.front(), std::make_pair(file, total));
  for (std::size_t i = 1; i < steps.size(); ++i) {
    EXPECT_GE(steps[i].first, steps[i - 1].first) << "progress never falls";
    EXPECT_EQ(steps[i].second, total) << "the total never changes";
  }
  EXPECT_EQ(steps.back().first, total);
  EXPECT_EQ(r.movie->bytes, total);
  EXPECT_EQ(r.movie->path, "good/full");

  bool missing_named = false;
  for (const auto& w : r.warnings) missing_named |= w == "good/full.movie: missing file good/pics/missing.png";
  EXPECT_TRUE(missing_named) << ::testing::PrintToString(r.warnings);
  EXPECT_EQ(r.warnings.size(), 4u) << "the reader's three warnings and the missing picture";
}

TEST(MovieFile, EveryLoadGetsANewId) {
  auto a = media::load_movie_file(package, "good/full");
  auto b = media::load_movie_file(package, "good/full");
  ASSERT_TRUE(a.movie && b.movie);
  EXPECT_GT(a.movie->id, 0u);
  EXPECT_GT(b.movie->id, a.movie->id);
  EXPECT_NE(a.movie, b.movie) << "each load is a movie of its own";
}

TEST(MovieFile, FailuresNameTheFileAndThePlaceAndReportNoProgress) {
  struct Case {
    std::string path;
    std::string error_start;
  };
  const Case cases[] = {
      {"nothing", "nothing.movie: cannot be read"},
      {"good", "good.movie: cannot be read"},
      {"broken", "broken.movie:5:11: "},
      {"wrong", "wrong.movie: symbols.Root.children[0].frames[1]: 2 is out of range 1 to 1"},
  };
  for (const auto& c : cases) {
    int reports = 0;
    auto r = media::load_movie_file(package, c.path, [&](std::uint64_t, std::uint64_t) { ++reports; });
    EXPECT_EQ(r.movie, nullptr);
    EXPECT_EQ(r.error.rfind(c.error_start, 0), 0u) << "expected " << c.error_start << " got " << r.error;
    EXPECT_EQ(reports, 0) << c.path;
  }
}
