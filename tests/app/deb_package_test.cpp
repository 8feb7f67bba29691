/*
 * Examines a built .deb from outside, with dpkg-deb, file and lintian, and never installs it. The
 * fixture finds the package in the build's folder and runs each shell command with its output sent
 * to a temp file, which is read back as text. The tests then search that text for the paths,
 * owners, dependencies and error marks they expect.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "child_process.hpp"

// The .deb that CPack made from this build (the fixture deb_package does it, stripped, as
// scripts/package does from a Release build).
namespace {

namespace fs = std::filesystem;
using app_test::on_path;
using app_test::read_file;

struct DebPackage : ::testing::Test {
  fs::path deb;
  fs::path out;
  void SetUp() override {
    // `deb` stays empty when the folder holds no package, and each test asserts on that before
    // building a command from it.
    for (const auto& entry : fs::directory_iterator(COURSE_DEB_DIR))
      if (entry.path().extension() == ".deb") deb = entry.path();
    out = fs::temp_directory_path() / ("deb-package-" + std::to_string(::getpid()) + ".txt");
  }
  void TearDown() override { fs::remove(out); }
  // What a command printed (stdout and stderr), and whether it succeeded.
  std::pair<bool, std::string> run(const std::string& command) {
    // The redirection is added at the end, so in a pipe it catches the output of the last command
    // only, and the exit status is that command's too.
    const bool ok = std::system((command + " >" + out.string() + " 2>&1").c_str()) == 0;
    return {ok, read_file(out.string())};
  }
};

TEST_F(DebPackage, HoldsTheProgramItsContentAndItsDesktopFiles) {
  ASSERT_FALSE(deb.empty()) << "no .deb in " << COURSE_DEB_DIR;
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(deb.filename().string().rfind("english-course_" COURSE_VERSION "_", 0), 0u) << deb;
  auto [ok, contents] = run("dpkg-deb --contents " + deb.string());
  ASSERT_TRUE(ok) << contents;
  const std::string id = COURSE_APP_ID;
  // A braced list in a for loop needs one element type, hence the std::string around the plain
  // literals. Each path is searched with a space before it and a newline after it, so a longer
  // path that merely contains it doesn't count.
  for (const std::string& file :
       {std::string("./usr/bin/english-course"), std::string("./usr/share/english-course/content/main.movie"),
        std::string("./usr/share/english-course/content/intro.movie"), std::string("./usr/share/english-course/CREDITS.txt"),
        "./usr/share/applications/" + id + ".desktop", "./usr/share/icons/hicolor/scalable/apps/" + id + ".svg",
        "./usr/share/metainfo/" + id + ".metainfo.xml", std::string("./usr/share/man/man6/english-course.6.gz"),
        std::string("./usr/share/doc/english-course/copyright")})
    EXPECT_NE(contents.find(" " + file + "\n"), std::string::npos) << file << " is missing from:\n" << contents;
  // Walks the listing line by line: `end` is the next newline, and the following line starts one
  // past it.
  std::size_t start = 0;
  for (std::size_t end; (end = contents.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = contents.substr(start, end - start);
    EXPECT_NE(line.find(" root/root "), std::string::npos) << "owned by root: " << line;
  }
}

TEST_F(DebPackage, DependsOnTheLibrariesItLinksOrOpensAndTheFont) {
  ASSERT_FALSE(deb.empty()) << "no .deb in " << COURSE_DEB_DIR;
  auto [ok, depends] = run("dpkg-deb --field " + deb.string() + " Depends");
  ASSERT_TRUE(ok) << depends;
  for (const char* package : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0", "librsvg2-2", "libcairo2",
                              "libc6", "fonts-sil-andika"})
    EXPECT_NE(depends.find(package), std::string::npos) << package << " in Depends: " << depends;
  // The program is unpacked to stdout and piped to file, so nothing is left on disk. The comma in
  // the searched text matters: an unstripped program is reported as ", not stripped", which
  // contains "stripped" but not ", stripped".
  auto [strip_ok, kind] = run("dpkg-deb --fsys-tarfile " + deb.string() +
                              " | tar -xO ./usr/bin/english-course | file -");
  EXPECT_NE(kind.find(", stripped"), std::string::npos) << "the program is stripped: " << kind;
}

TEST_F(DebPackage, LintianFindsNoError) {
  ASSERT_FALSE(deb.empty()) << "no .deb in " << COURSE_DEB_DIR;
  if (!on_path("lintian")) GTEST_SKIP() << "lintian is not installed (scripts/setup installs it)";
  auto [ok, said] = run("lintian --fail-on error " + deb.string());
  EXPECT_TRUE(ok) << said;
  // An error line starts with "E: ", either after a newline or at the very start of the output,
  // and the two searches cover one case each.
  EXPECT_EQ(said.find("\nE: "), std::string::npos) << said;
  EXPECT_NE(said.rfind("E: ", 0), 0u) << said;
}

}  // namespace
