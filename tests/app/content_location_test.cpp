/*
 * Runs ContentLocation::find on real folders made under the temp directory and checks both halves
 * of its answer: the folder it picked, and the error text when it picked none. The fixture lays
 * out a program folder and the two places looked at without a flag, but makes only the program
 * folder. Each test then adds folders or files one at a time and asks again, so the order of these
 * steps is part of what is tested.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/content_location.hpp"

namespace {

namespace fs = std::filesystem;
using course_app::ContentLocation;

// A program folder bin/ in a tree of its own, with the places the package may be at.
struct ContentLookup : ::testing::Test {
  // `installed` is what bin / relative comes to once the ../ is resolved:
  // root/bin/../share/english-course/content is root/share/english-course/content.
  fs::path root, bin, beside, installed;
  const fs::path relative = "../share/english-course/content";
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's tree.
    root = fs::temp_directory_path() / ("content-lookup-" + std::to_string(::getpid()));
    bin = root / "bin";
    beside = bin / "content";
    installed = root / "share" / "english-course" / "content";
    fs::create_directories(bin);
  }
  void TearDown() override {
    std::error_code ec;
    // A folder left with no permissions can't be listed, so remove_all would fail on it. The error
    // code form is needed because a test may never have made this folder, and the other form would
    // throw.
    fs::permissions(installed, fs::perms::owner_all, ec);
    fs::remove_all(root);
  }
  static void make_file(const fs::path& p) {
    // An ofstream doesn't create folders, so the parent has to exist first.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "not a folder\n";
  }
};

TEST_F(ContentLookup, TheFirstReadableFolderWins) {
  fs::create_directories(installed);
  EXPECT_EQ(ContentLocation::find(std::nullopt, bin, relative).folder, installed) << "the installed tree";
  // The installed folder is still there, so a changed answer can only come from the order of
  // preference.
  fs::create_directories(beside);
  EXPECT_EQ(ContentLocation::find(std::nullopt, bin, relative).folder, beside) << "the build tree's content/ first";
  fs::create_directories(root / "mine");
  auto asked = ContentLocation::find((root / "mine").string(), bin, relative);
  EXPECT_EQ(asked.folder, root / "mine") << "--content over both";
  EXPECT_EQ(asked.error, "");
}

TEST_F(ContentLookup, NothingFoundNamesEveryPlaceAndWhatIsWrongThere) {
  auto none = ContentLocation::find(std::nullopt, bin, relative);
  EXPECT_TRUE(none.folder.empty());
  EXPECT_EQ(none.error.find('\n'), std::string::npos) << "one line: " << none.error;
  EXPECT_NE(none.error.find(beside.string() + " doesn't exist"), std::string::npos) << none.error;
  // This string holds no "..", so it matches only if the message shows the resolved path.
  EXPECT_NE(none.error.find(installed.string() + " doesn't exist"), std::string::npos)
      << "the installed place, without ../: " << none.error;

  make_file(beside);
  auto file = ContentLocation::find(std::nullopt, bin, relative);
  EXPECT_NE(file.error.find(beside.string() + " is a file, not a folder"), std::string::npos) << file.error;
}

TEST_F(ContentLookup, AContentFlagNamingAFileOrNothingSaysSo) {
  // With a good installed course in place, an empty result shows that a wrong --content is an
  // error and not a reason to look elsewhere.
  fs::create_directories(installed);
  make_file(root / "course.zip");
  struct Case {
    fs::path asked;
    std::string says;
  } cases[] = {
      {root / "course.zip", "is a file, not a folder"},
      {root / "nowhere", "doesn't exist"},
  };
  for (const auto& k : cases) {
    auto got = ContentLocation::find(k.asked.string(), bin, relative);
    EXPECT_TRUE(got.folder.empty()) << "no falling back to the installed course: " << got.folder;
    EXPECT_NE(got.error.find(k.asked.string() + " given by --content " + k.says), std::string::npos) << got.error;
  }
}

TEST_F(ContentLookup, AnUnreadableFolderSaysSoAndTheNextPlaceIsTried) {
  fs::create_directories(installed);
  fs::permissions(installed, fs::perms::none);
  std::error_code ec;
  // Permission bits don't stop root, so the folder is opened for real. No error here means the
  // case can't be set up for this user.
  fs::directory_iterator probe(installed, ec);
  if (!ec) GTEST_SKIP() << "this user reads every folder (root): no folder can be made unreadable";
  auto got = ContentLocation::find(std::nullopt, bin, relative);
  EXPECT_TRUE(got.folder.empty());
  EXPECT_NE(got.error.find(installed.string() + " can't be read"), std::string::npos) << got.error;
  fs::create_directories(beside);
  EXPECT_EQ(ContentLocation::find(std::nullopt, bin, relative).folder, beside);
}

}  // namespace
