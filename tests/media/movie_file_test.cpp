/*
 * Checks media::load_movie_file from the caller's side: the progress it reports, the movie or
 * error it returns, and how it treats files it must not read. Tests that look at progress call
 * load(), which gathers the reports into a Steps list for expect_honest_progress() to check. The
 * first three tests read shared fixtures, while the later ones build a scratch package first. The
 * refusal tests take their files from bad_files() and go in a fixed order: make the file, start
 * the watch, load, compare.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "media/movie_file.hpp"
#include "media/package_file.hpp"
#include "scratch_package.hpp"

namespace {

const media::ContentPackage kPackage(std::string(COURSE_FIXTURES) + "/media");

std::uint64_t size_of(const std::string& package_path) {
  return std::filesystem::file_size(kPackage.file(package_path));
}

using Steps = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// The callback appends to `steps`, so each load needs a fresh list; leftovers from an earlier load
// would look like progress falling. A pair is the bytes loaded, then the total, with 0 for a total
// not yet known.
media::MovieFileResult load(const media::ContentPackage& p, const std::string& path, Steps& steps) {
  return media::load_movie_file(p, path, [&](std::uint64_t loaded, std::uint64_t total) {
    steps.emplace_back(loaded, total);
  });
}

// From the first report that knows the total: it never changes, `loaded` never falls, and the
// last report is everything.
void expect_honest_progress(const Steps& steps, std::uint64_t total) {
  // Ends on the first report whose total isn't 0. For (50, 0), (50, 80), (80, 80) that is index 1;
  // with no such report it equals steps.size().
  std::size_t first_known = 0;
  while (first_known < steps.size() && steps[first_known].second == 0) ++first_known;
  // A failed ASSERT leaves this helper, though not the test that called it, and so keeps
  // steps.back() from running on an empty list.
  ASSERT_LT(first_known, steps.size()) << "no report carries the total";
  for (std::size_t i = 1; i < steps.size(); ++i)
    EXPECT_GE(steps[i].first, steps[i - 1].first) << "progress fell at report " << i;
  for (std::size_t i = first_known; i < steps.size(); ++i) EXPECT_EQ(steps[i].second, total) << "report " << i;
  EXPECT_EQ(steps.back(), std::make_pair(total, total));
}

}  // namespace

TEST(MovieFile, ProgressCountsTheFileThenEachAssetAndEndsAtTheTotal) {
  Steps steps;
  auto r = load(kPackage, "good/full", steps);
  ASSERT_NE(r.movie, nullptr) << r.error;
  const std::uint64_t file = size_of("good/full.movie");
  // The fixture also names good/pics/missing.png, which has no size to add, so two assets make up
  // the rest of the total.
  const std::uint64_t total = file + size_of("good/pics/cat.svg") + size_of("good/sounds/hello.mp3");
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), std::make_pair(file, std::uint64_t{0})) << "the movie file's own read, total not yet known";
  // `loaded` repeats the file's size because no asset byte has been counted yet; what this report
  // adds is the total.
  EXPECT_EQ(steps[1], std::make_pair(file, total)) << "the total, once every asset is open";
  expect_honest_progress(steps, total);
  EXPECT_EQ(r.movie->bytes, total);
  EXPECT_EQ(r.movie->path, "good/full");

  // The assets' bytes travel with the movie; the missing picture is absent and said once.
  ASSERT_EQ(r.movie->asset_bytes.size(), 2u);
  EXPECT_EQ(r.movie->asset_bytes.at("good/pics/cat.svg")->size(), size_of("good/pics/cat.svg"));
  EXPECT_EQ(r.movie->asset_bytes.at("good/sounds/hello.mp3")->size(), size_of("good/sounds/hello.mp3"));
  EXPECT_EQ(r.movie->asset_bytes.count("good/pics/missing.png"), 0u);
  EXPECT_EQ(std::count(r.warnings.begin(), r.warnings.end(), "good/full.movie: good/pics/missing.png is missing"), 1)
      << ::testing::PrintToString(r.warnings);
  EXPECT_EQ(r.warnings.size(), 4u) << "the reader's three warnings and the missing picture";
  ASSERT_EQ(r.unusable_assets.size(), 1u);
  EXPECT_EQ(r.unusable_assets[0].path, "good/pics/missing.png");
}

TEST(MovieFile, EveryLoadGetsANewId) {
  auto a = media::load_movie_file(kPackage, "good/full");
  auto b = media::load_movie_file(kPackage, "good/full");
  ASSERT_TRUE(a.movie && b.movie);
  EXPECT_GT(a.movie->id, 0u);
  // The path is the same both times, so the id can't come from the path: it has to rise with each
  // load.
  EXPECT_GT(b.movie->id, a.movie->id);
  EXPECT_NE(a.movie, b.movie) << "each load is a movie of its own";
}

TEST(MovieFile, FailuresNameTheFileAndThePlaceAndReportNoKnownTotal) {
  struct Case {
    std::string path;
    std::string error_start;
  };
  const Case cases[] = {
      {"nothing", "nothing.movie is missing"},
      {"good", "good.movie is missing"},
      {"broken", "broken.movie:5:11: "},
      {"wrong", "wrong.movie: symbols.Root.children[0].frames[1]: 2 is out of range 1 to 1"},
  };
  for (const auto& c : cases) {
    Steps steps;
    auto r = load(kPackage, c.path, steps);
    EXPECT_EQ(r.movie, nullptr);
    // rfind with a start of 0 can match only at the front, so this is a starts-with test and
    // leaves the rest of the message free.
    EXPECT_EQ(r.error.rfind(c.error_start, 0), 0u) << "expected " << c.error_start << " got " << r.error;
    for (const auto& s : steps) EXPECT_EQ(s.second, 0u) << c.path << ": a failed movie never tells a total";
  }
}

TEST(MovieFile, AssetsAreReadInPiecesAgainstATotalKnownFromTheStart) {
  scratch::ScratchPackage scratch;
  const std::string big(300 * 1024, 'a');   // several pieces each
  scratch.write("pics/one.svg", big);
  scratch.write("pics/two.png", big + big);
  scratch.write("sounds/s.mp3", "ID3");
  const std::string movie = scratch::movie_naming({"pics/one.svg", "pics/two.png"}, {"sounds/s.mp3"});
  scratch.write("big.movie", movie);
  Steps steps;
  auto r = load(scratch.package(), "big", steps);
  ASSERT_NE(r.movie, nullptr) << r.error;
  // `big` counts three times, once for one.svg and twice for two.png, and the last 3 is the length
  // of "ID3": 3 * 307200 + 3 = 921603 bytes beyond the movie's own.
  const std::uint64_t total = movie.size() + big.size() * 3 + 3;
  expect_honest_progress(steps, total);
  // One report each for the movie file, the total and the three assets would make 5, so more than
  // 10 means the assets were reported in pieces.
  EXPECT_GT(steps.size(), 10u) << "reported piece by piece, not once an asset";
  EXPECT_EQ(*r.movie->asset_bytes.at("pics/two.png"), big + big);
  EXPECT_EQ(*r.movie->asset_bytes.at("sounds/s.mp3"), "ID3");
  EXPECT_TRUE(r.warnings.empty()) << ::testing::PrintToString(r.warnings);
}

TEST(MovieFile, AMovieNamingMoreAssetsThanAreHeldOpenReadsThemAll) {
  scratch::ScratchPackage scratch;
  std::vector<std::string> pictures;
  for (int i = 0; i < 150; ++i) {
    pictures.push_back("pics/p" + std::to_string(i) + ".svg");
    scratch.write(pictures.back(), "<svg>" + std::to_string(i) + "</svg>");
  }
  scratch.write("many.movie", scratch::movie_naming(pictures));
  Steps steps;
  auto r = load(scratch.package(), "many", steps);
  ASSERT_NE(r.movie, nullptr) << r.error;
  EXPECT_EQ(r.movie->asset_bytes.size(), pictures.size());
  EXPECT_EQ(*r.movie->asset_bytes.at("pics/p149.svg"), "<svg>149</svg>");
  EXPECT_TRUE(r.warnings.empty()) << ::testing::PrintToString(r.warnings);
  expect_honest_progress(steps, r.movie->bytes);
}

TEST(MovieFile, ALoadAskedToStopReadsNoMoreAssets) {
  scratch::ScratchPackage scratch;
  scratch.write("pics/a.svg", "<svg/>");
  scratch.write("pics/b.svg", "<svg/>");
  scratch.write("two.movie", scratch::movie_naming({"pics/a.svg", "pics/b.svg"}));
  int asked = 0;
  std::uint64_t loaded = 0;
  // The last callback says stop on its second call, so a.svg is read after the first question and
  // b.svg isn't reached.
  auto r = media::load_movie_file(
      scratch.package(), "two", [&](std::uint64_t l, std::uint64_t) { loaded = l; }, [&] { return ++asked == 2; });
  EXPECT_EQ(r.movie, nullptr);
  EXPECT_EQ(r.error, "cancelled");
  EXPECT_EQ(asked, 2) << "asked before each asset";
  // "<svg/>" is 6 bytes, so both pictures would bring `loaded` to the movie's size plus 12;
  // stopping after the first leaves it at plus 6.
  EXPECT_LT(loaded, std::filesystem::file_size(scratch.root() / "two.movie") + 12) << "the second asset was not read";
}

namespace {

// One kind of unreadable file. `make` creates it at the path it is given, `reason` is a fragment
// the message must hold, and `what` labels a failed check.
struct BadFile {
  const char* what;
  std::function<void(const scratch::ScratchPackage&, const std::string& path)> make;
  const char* reason;
};

// Files the player must not read, each made at `path` in the package.
std::vector<BadFile> bad_files(media::FileKind kind) {
  return {
      {"a link to a file outside",
       [](const scratch::ScratchPackage& s, const std::string& p) { s.link(p, s.outside() / "secret"); },
       "it is a symbolic link, and links inside the package are not followed"},
      {"a link to /dev/zero", [](const scratch::ScratchPackage& s, const std::string& p) { s.link(p, "/dev/zero"); },
       "it is a symbolic link"},
      {"beneath a linked folder",
       [](const scratch::ScratchPackage& s, const std::string& p) {
         // The path needs a slash, because its folder becomes the link. For "screens/intro.movie",
         // "screens" points outside and intro.movie is written there, so a loader that followed
         // the link would find a file.
         const auto slash = p.rfind('/');
         s.link(p.substr(0, slash), s.outside());
         s.write_outside(p.substr(slash + 1), "x");
       },
       "is a symbolic link, and links inside the package are not followed"},
      {"a folder", [](const scratch::ScratchPackage& s, const std::string& p) { s.folder(p); },
       "it is a folder, not a file"},
      {"over the size limit",
       [kind](const scratch::ScratchPackage& s, const std::string& p) { s.sparse(p, media::file_size_limit(kind) + 1); },
       "MiB limit for a"},
      {"a FIFO", [](const scratch::ScratchPackage& s, const std::string& p) { s.fifo(p); }, "it is not a regular file"},
      {"missing", [](const scratch::ScratchPackage&, const std::string&) {}, "is missing"},
  };
}

}  // namespace

TEST(MovieFile, AMovieFileThePlayerMustNotReadFailsWithItsReasonAndOpensNothingOutside) {
  for (const auto& bad : bad_files(media::FileKind::Movie)) {
    scratch::ScratchPackage scratch;
    // The outside file is a valid movie, so a loader that followed a link to it would return a
    // movie and fail the null check below.
    scratch.write_outside("secret", scratch::movie_naming({}));
    bad.make(scratch, "screens/intro.movie");
    // Started after the files are made, because making some of them writes to the outside folder.
    scratch::OpenWatch watch(scratch.outside());
    // Shows that the watch notices opens at all; without this, an empty list at the end would
    // prove nothing.
    ASSERT_TRUE(watch.sees_opens(scratch.outside() / "secret"));
    Steps steps;
    auto r = load(scratch.package(), "screens/intro", steps);
    EXPECT_EQ(r.movie, nullptr) << bad.what;
    EXPECT_EQ(r.error.rfind("screens/intro.movie ", 0), 0u) << bad.what << ": " << r.error;
    EXPECT_NE(r.error.find(bad.reason), std::string::npos) << bad.what << ": " << r.error;
    EXPECT_TRUE(steps.empty()) << bad.what << ": nothing was read";
    EXPECT_TRUE(watch.opened().empty()) << bad.what << ": a file outside the package was opened";
  }
}

TEST(MovieFile, AnAssetThePlayerMustNotReadIsDroppedWithOneLineAndOpensNothingOutside) {
  struct Where {
    std::string path;
    media::FileKind kind;
  };
  for (const Where& where : {Where{"pics/a.svg", media::FileKind::Picture}, Where{"sounds/a.mp3", media::FileKind::Sound}}) {
    for (const auto& bad : bad_files(where.kind)) {
      scratch::ScratchPackage scratch;
      scratch.write_outside("secret", "<svg/>");
      const bool sound = where.kind == media::FileKind::Sound;
      const std::string movie = sound ? scratch::movie_naming({"art/good.svg"}, {where.path})
                                      : scratch::movie_naming({where.path, "art/good.svg"});
      scratch.write("contents/x/poster.movie", movie);
      // The asset is named relative to the movie's folder.
      const std::string asset = "contents/x/" + where.path;
      // The good picture has its own folder, art, because one of the bad files replaces the bad
      // asset's folder with a link.
      scratch.write("contents/x/art/good.svg", "<svg>good</svg>");
      bad.make(scratch, asset);
      scratch::OpenWatch watch(scratch.outside());
      ASSERT_TRUE(watch.sees_opens(scratch.outside() / "secret"));
      Steps steps;
      auto r = load(scratch.package(), "contents/x/poster", steps);
      const std::string label = std::string(bad.what) + " at " + where.path;
      ASSERT_NE(r.movie, nullptr) << label << ": " << r.error;
      EXPECT_EQ(r.movie->asset_bytes.count(asset), 0u) << label;
      EXPECT_EQ(r.movie->asset_bytes.count("contents/x/art/good.svg"), 1u) << label << ": the good picture stays";
      ASSERT_EQ(r.warnings.size(), 1u) << label << ": " << ::testing::PrintToString(r.warnings);
      const std::string expected_start = "contents/x/poster.movie: " + asset + " ";
      EXPECT_EQ(r.warnings[0].rfind(expected_start, 0), 0u) << label << ": " << r.warnings[0];
      EXPECT_NE(r.warnings[0].find(bad.reason), std::string::npos) << label << ": " << r.warnings[0];
      // "<svg>good</svg>" adds 15 bytes. The oversized file has a size too, and counting it would
      // leave the progress short of its total.
      EXPECT_EQ(r.movie->bytes, movie.size() + std::string("<svg>good</svg>").size())
          << label << ": its bytes are out of the total";
      expect_honest_progress(steps, r.movie->bytes);
      EXPECT_TRUE(watch.opened().empty()) << label << ": a file outside the package was opened";
    }
  }
}
