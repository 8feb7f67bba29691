/*
 * Runs the package writer on a fresh folder and reads back what is on disk once each writer has
 * gone out of scope. Both tests first commit an old package, then open a second writer on the same
 * path: one is dropped without a commit, the other is committed. The inner braces matter, because
 * they end each writer's life before the next step looks at the folder.
 */
#include <gtest/gtest.h>

#include "tests/course/course_fixture.hpp"
#include "tools/course-build/package_writer.hpp"

namespace {

using namespace course_test;
using coursebuild::PackageWriter;

std::string read_text(const fs::path& f) {
  std::ifstream in(f);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PackageWriter, AnUnfinishedBuildLeavesTheOldPackageWhole) {
  const fs::path root = fresh_folder("writer-unfinished");
  const fs::path package = root / "content";
  {
    PackageWriter w(package);
    w.write_text("intro.movie", "old");
    w.commit();
  }
  fs::path staging;
  {
    PackageWriter w(package);
    // Kept in a variable outside the block, since the path is still needed after the writer is
    // gone.
    staging = w.staging();
    w.write_text("intro.movie", "new, but the build stops before it is complete");
  }  // no commit: a failure in the build
  EXPECT_EQ(read_text(package / "intro.movie"), "old");
  EXPECT_FALSE(fs::exists(staging)) << "the staging folder is cleaned up";
}

TEST(PackageWriter, ACommitReplacesTheWholeOldPackage) {
  const fs::path root = fresh_folder("writer-commit");
  const fs::path package = root / "content";
  {
    PackageWriter w(package);
    w.write_text("contents/mainScenes/units/unit99/poster.movie", "a unit that the new course no longer has");
    w.write_text("intro.movie", "old");
    w.commit();
  }
  {
    PackageWriter w(package);
    w.write_text("intro.movie", "new");
    w.commit();
  }
  EXPECT_EQ(read_text(package / "intro.movie"), "new");
  EXPECT_FALSE(fs::exists(package / "contents/mainScenes/units/unit99")) << "nothing of the old package stays";
  int entries = 0;
  // Counts only what lies directly in root, so the one entry expected is `content` itself.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(root)) ++entries;
  EXPECT_EQ(entries, 1) << "no staging or old folder is left beside the package";
}

}  // namespace
