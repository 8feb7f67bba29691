/*
 * Checks media::read_package_file on real files: one regular file is read whole, and links,
 * folders, FIFOs, oversized files and badly formed paths are refused with a reason. The fixture
 * builds a package folder with a file beside it, and each test adds what it needs before it reads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "media/content_package.hpp"
#include "media/package_file.hpp"

namespace fs = std::filesystem;

namespace {

// A package in a fresh temporary folder, with a file outside it that nothing may reach.
class PackageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    base_ = fs::temp_directory_path() / ("package-file-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed skips TearDown, and its folder would turn up again if the process id
    // were reused.
    fs::remove_all(base_);
    fs::create_directories(base_ / "pkg" / "pics");
    write(base_ / "outside.svg", "<svg/>");
    write(base_ / "pkg" / "pics" / "a.svg", "<svg>a</svg>");
  }
  void TearDown() override { fs::remove_all(base_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a test
  // reads it.
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  fs::path base_;
};

TEST_F(PackageFileTest, ARegularFileInsideThePackageIsReadWithProgress) {
  media::ContentPackage package(base_ / "pkg");
  std::uint64_t last = 0;
  auto read = media::read_package_file(package, "pics/a.svg", media::FileKind::Picture,
                                       [&](std::uint64_t n) { last = n; });
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(*read.bytes, "<svg>a</svg>");
  EXPECT_EQ(last, 12u);
}

TEST_F(PackageFileTest, EverythingButARegularFileBeneathTheRootIsRefusedWithItsReason) {
  const fs::path pkg = base_ / "pkg";
  fs::create_symlink(base_ / "outside.svg", pkg / "pics" / "link.svg");
  // Makes "up/outside.svg" lead to a file that exists, so a refusal can't be mistaken for a
  // missing file.
  fs::create_directory_symlink(base_, pkg / "up");
  fs::create_symlink("/dev/zero", pkg / "pics" / "zero.svg");
  // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test.
  mkfifo((pkg / "pics" / "pipe.svg").c_str(), 0600);
  {
    std::ofstream big(pkg / "pics" / "big.svg", std::ios::binary);
    // One byte written at offset `limit` gives a file of limit + 1 bytes, without writing the gap
    // before it.
    big.seekp(static_cast<std::streamoff>(media::file_size_limit(media::FileKind::Picture)));
    big.put('x');
  }
  media::ContentPackage package(pkg);
  struct Case {
    std::string path;
    std::string reason;
  };
  // The last five are refused for their form alone: "pics/./a.svg" would lead to a good file but
  // isn't in resolved form.
  const Case cases[] = {
      {"pics/link.svg", "symbolic link"},
      {"up/outside.svg", "symbolic link"},
      {"pics/zero.svg", "symbolic link"},
      {"pics/pipe.svg", "not a regular file"},
      {"pics", "folder"},
      {"pics/big.svg", "limit"},
      {"pics/none.svg", "missing"},
      {"../outside.svg", "outside the package"},
      {"/etc/passwd", "outside the package"},
      {"", "outside the package"},
      {"pics/./a.svg", "outside the package"},
      {"pics\\a.svg", "backslash"},
  };
  for (const auto& c : cases) {
    auto read = media::read_package_file(package, c.path, media::FileKind::Picture);
    EXPECT_FALSE(read.ok()) << c.path;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.path << ": " << read.error;
  }
}

TEST_F(PackageFileTest, AMissingPackageFolderIsAnErrorNotACrash) {
  media::ContentPackage package(base_ / "no-such-folder");
  auto read = media::read_package_file(package, "pics/a.svg", media::FileKind::Picture);
  EXPECT_FALSE(read.ok());
  EXPECT_NE(read.error.find("package folder"), std::string::npos) << read.error;
}

}  // namespace
