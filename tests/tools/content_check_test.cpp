/*
 * Runs the package checker over a fixture folder with known faults and over packages laid out
 * afresh, and compares the lines it reports with the ones expected. Two ways lead to the checker:
 * check() calls PackageChecker inside the test process, while run() starts the built command
 * through the shell to see its exit status and standard output. The table of faults relies on the
 * laid-out package giving no lines before it is touched, because the number of lines is compared
 * as well. Expected lines are fragments looked up with has_line, so they may leave out the start
 * or the end of a reported line.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "checker_test_support.hpp"
#include "media/package_file.hpp"
#include "package_layout.hpp"
#include "tools/content-check/course_classes.hpp"
#include "tools/content-check/package_checker.hpp"

namespace fs = std::filesystem;

namespace {

using checker_test::joined;
using checker_test::rewrite;

// Matches by substring, so a fragment must hold enough of the line to be unmistakable: the colon
// in "child ch2:" keeps it from also matching a line about ch21.
bool has_line(const std::vector<std::string>& lines, const std::string& fragment) {
  for (const auto& l : lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

// The launcher is named without its extension: "main" makes the checker look for main.movie.
std::vector<std::string> check(const fs::path& root, const std::string& launcher = "main") {
  return content_check::PackageChecker(root, launcher).run().lines();
}

TEST(ContentCheck, BrokenPackageReportsEveryProblemWithFileSymbolAndChild) {
  const auto lines = check(COURSE_FIXTURES "/checker/broken");
  const std::string wb = "contents/mainScenes/units/unit3/workbook.movie: ";
  const std::string poster = "contents/mainScenes/units/unit3/poster.movie: symbol Poster: ";
  const std::string sounds = "contents/mainScenes/units/unit3/sounds/";
  const std::vector<std::string> expected{
      // A 4 x 2 choice exercise holding only ch11 and ch12.
      wb + "symbol ChoiceFourByTwo: child ch21: missing on frame 1",
      wb + "symbol ChoiceFourByTwo: child ch22: missing on frame 1",
      wb + "symbol ChoiceFourByTwo: child ch31: missing on frame 1",
      wb + "symbol ChoiceFourByTwo: child ch32: missing on frame 1",
      wb + "symbol ChoiceFourByTwo: child ch41: missing on frame 1",
      wb + "symbol ChoiceFourByTwo: child ch42: missing on frame 1",
      wb + "symbol ChoiceFourByTwo: setting rightAns gives \"3\" for row 4, which names no choice",
      wb + "symbol ChoiceFourByTwo: setting selectorFrame is 9 but Selector has 2 frames",
      wb + "symbol PickWrongKey: child ch30: is named in setting rightAns but is no item",
      wb + "symbol PickWrongKey: child ch2: is named twice in setting rightAns",
      wb + "symbol MatchShort: setting linePosition is 24 but the clip holds only 10 children",
      wb + "symbol MatchShort: child drop3: missing on frame 1",
      wb + "symbol Good: child exitTry: missing on frame 1",
      wb + "symbol Main: child back_mc: missing on frame 2",
      poster + "setting objNum is 4 but the poster holds 3 pictures",
      poster + "child btn1: word " + sounds + "poster/word1.mp3 is empty",
      poster + "child btn2: word " + sounds + "poster/word2.mp3 is missing",
      poster + "opening sound " + sounds + "add-U.mp3 is not MPEG audio",
      "intro.movie: does not parse",
      "menu1.movie: symbol Menu: unknown class MysteryMenu",
      "menu1.movie: symbol Root: child mainMenu_mc: has class MysteryMenu, needs U1menu",
      "contents/mainScenes/units/unit25/workbook.movie: unit 25 has no workbook",
      "main.movie: missing from the package",
      "unitTab2.movie: missing from the package",
      "song/song5.movie: missing from the package",
      "contents/mainScenes/review/review8.movie: missing from the package",
      "contents/mainScenes/units/unit45/poster.movie: missing from the package",
      "contents/mainScenes/units/unit24/workbook.movie: missing from the package",
  };
  // Asks for presence alone, not for a count, so the fixture may give further lines without
  // failing here.
  for (const auto& fragment : expected) EXPECT_TRUE(has_line(lines, fragment)) << fragment << "\nin:\n" << joined(lines);

  // Guards against reporting too much: children the clip does hold, such as ch11 and ch12, and
  // movies that exist but have faults inside must not be called missing.
  const std::vector<std::string> not_expected{
      "child ch11:", "child ch12:", "child btn0:", "unit3/workbook.movie: missing", "unit3/poster.movie: missing",
      "unit25/workbook.movie: missing", "unit25/poster.movie: missing from the package (the unit's workbook"};
  for (const auto& fragment : not_expected) EXPECT_FALSE(has_line(lines, fragment)) << fragment;
}

// The baseline for the fault table below: a line reported here would also be added to the count of
// each fault's case.
TEST(ContentCheck, CompletePackageIsClean) {
  PackageLayout package;
  const auto lines = check(package.root());
  EXPECT_TRUE(lines.empty()) << joined(lines);
}

// A fault put into a clean package gives exactly the lines that name it.
TEST(ContentCheck, EachFaultInACleanPackageGivesItsOwnLines) {
  // One way to spoil a package: make changes the files on disk, lines holds a fragment for each
  // line the checker must then report, and what only labels a failure.
  struct Fault {
    const char* what;
    std::function<void(const PackageLayout&)> make;
    std::vector<std::string> lines;
  };
  // The lambdas marked [&] hold a reference to this string, which is valid because they are called
  // before the test returns.
  const std::string unit17 = "contents/mainScenes/units/unit17/";
  const std::vector<Fault> faults{
      {"a word sound gone", [&](const PackageLayout& p) { fs::remove(p.file(unit17 + "sounds/poster/word2.mp3")); },
       {unit17 + "poster.movie: symbol Poster: child btn2: word " + unit17 + "sounds/poster/word2.mp3 is missing"}},
      {"a review gone", [](const PackageLayout& p) { fs::remove(p.file("contents/mainScenes/review/review3.movie")); },
       {"contents/mainScenes/review/review3.movie: missing from the package",
        "review.movie: symbol TabClip: child btnTab2: its movie contents/mainScenes/review/review3 is missing"}},
      {"a workbook for unit 25",
       [](const PackageLayout& p) {
         // copy_file makes no folders, so this relies on the laid-out package already having a
         // unit25 folder.
         fs::copy_file(p.file("contents/mainScenes/units/unit1/workbook.movie"),
                       p.file("contents/mainScenes/units/unit25/workbook.movie"));
       },
       {"contents/mainScenes/units/unit25/workbook.movie: unit 25 has no workbook"}},
      {"a songs screen that would show a unit",
       [](const PackageLayout& p) { rewrite(p.file("song.movie"), "\"unitScreen\": false,", ""); },
       {"song.movie: symbol TabClip: setting unitScreen is not false",
        "song.movie: symbol TabClip: child unitText: missing on frame 1"}},
      {"unit 25's workbook tab not hidden",
       [](const PackageLayout& p) { rewrite(p.file("unitTab2.movie"), "\"hideWorkbookFor\": 25", "\"hideWorkbookFor\": 26"); },
       {"unitTab2.movie: symbol TabClip: setting hideWorkbookFor is not 25"}},
      {"a menu page without its review button",
       [](const PackageLayout& p) { rewrite(p.file("menu1.movie"), "\"name\": \"btnUnittt30\"", "\"name\": \"btnUnittt31\""); },
       {"menu1.movie: symbol Menu: child btnUnittt30: missing on frame 3"}},
      // What a class declares: frame labels, the texts a setting may be, a setting's type.
      {"a menu page label on the wrong frame",
       [](const PackageLayout& p) { rewrite(p.file("menu1.movie"), "\"F3\": 3,", "\"F3\": 4,"); },
       {"menu1.movie: symbol Menu: label F3 is on frame 4, needs frame 3"}},
      {"a return label that names no menu page",
       [](const PackageLayout& p) { rewrite(p.file("unitTab3.movie"), "\"returnLabel\": \"F4\"", "\"returnLabel\": \"F9\""); },
       {"unitTab3.movie: symbol TabClip: setting returnLabel must be one of F1, F2, F3, F4, F5"}},
      {"a tab count written as a text",
       [](const PackageLayout& p) { rewrite(p.file("unitTab3.movie"), "\"TabNum\": 3", "\"TabNum\": \"3\""); },
       {"unitTab3.movie: symbol TabClip: setting TabNum must be a whole number 0 to 64"}},
      {"a spoken clip whose sound is not in the package",
       [&](const PackageLayout& p) {
         // Puts the new symbol straight after the opening brace of the symbols, and the comma at
         // its end keeps the JSON valid before the entry that used to be first.
         rewrite(p.file(unit17 + "workbook.movie"), "\"symbols\": {",
                 "\"symbols\": {\"Speaker\": {\"class\": \"SpokenClip\", \"settings\": {\"sound\": \"sounds/none.mp3\"}},");
       },
       {"workbook.movie: symbol Speaker: setting sound: sound " + unit17 + "sounds/none.mp3 is missing"}},
      {"a pick-all key naming an item past the last",
       [&](const PackageLayout& p) { rewrite(p.file(unit17 + "workbook.movie"), "\"ch4\"\n", "\"ch6\"\n"); },
       {unit17 + "workbook.movie: symbol Pick: child ch6: is named in setting rightAns but is no item"}},
      {"a choice key shorter than the rows",
       [](const PackageLayout& p) {
         // Takes the first of four answers away, which leaves 3 entries for 4 rows. The searched
         // text includes the line break and indentation, so it depends on how the movie file is
         // laid out.
         rewrite(p.file("contents/mainScenes/review/review2.movie"), "\"rightAns\": [\n     \"1\",", "\"rightAns\": [");
       },
       {"contents/mainScenes/review/review2.movie: symbol Ex: setting rightAns has 3 entries for 4 rows"}},
      // A row count past 9 is told, and the rows are looked for as the player reads them: 9.
      {"a choice row count past 9",
       [](const PackageLayout& p) {
         // 12 is past the declared range of 1 to 9, so it is reported once as a bad setting and
         // then read as 9 for the checks that follow.
         rewrite(p.file("contents/mainScenes/review/review2.movie"), "\"numOfQuestion\": 4", "\"numOfQuestion\": 12");
       },
       [] {
         // Built by a lambda called on the spot, because the missing children are easier to count
         // out in a loop than to list.
         const std::string at = "contents/mainScenes/review/review2.movie: symbol Ex: ";
         std::vector<std::string> lines{at + "setting numOfQuestion must be a whole number 1 to 9",
                                        at + "setting rightAns has 4 entries for 9 rows"};
         // Rows 1 to 4 are in the clip already, so 5 missing rows of 3 choices give 15 lines, ch51
         // to ch93, and 17 together with the two about settings.
         for (int row = 5; row <= 9; ++row)
           for (int choice = 1; choice <= 3; ++choice)
             lines.push_back(at + "child ch" + std::to_string(row) + std::to_string(choice) + ": missing on frame 1");
         return lines;
       }()},
      {"a picture gone", [](const PackageLayout& p) { fs::remove(p.file("pics/intro.svg")); },
       {"intro.movie: symbol Picture: picture pics/intro.svg is missing"}},
      // Files the player refuses are reported with the player's own reason, not as missing.
      {"a picture linked to /dev/zero",
       [](const PackageLayout& p) {
         // The picture has to go first, since create_symlink fails when the path is already taken.
         fs::remove(p.file("pics/intro.svg"));
         // Reading /dev/zero never comes to an end, so a checker that followed the link and read
         // the whole file would hang instead of failing.
         fs::create_symlink("/dev/zero", p.file("pics/intro.svg"));
       },
       {"intro.movie: symbol Picture: picture pics/intro.svg can't be used: it is a symbolic link, and links inside "
        "the package are not followed"}},
      // Pictures are judged by the player's own decoder: what would draw nothing is reported.
      {"a picture that is not an SVG",
       [](const PackageLayout& p) { std::ofstream(p.file("pics/intro.svg"), std::ios::trunc) << "MThd not a picture"; },
       {"intro.movie: symbol Picture: picture pics/intro.svg can't be drawn: it is not an SVG document"}},
      {"the intro linked to a copy outside the package",
       [](const PackageLayout& p) {
         // Adding to the root's own name gives a path beside the package folder, not in it. The
         // movie itself stays intact, so the link is the one thing left to complain of.
         const fs::path outside = p.root().string() + "-outside.movie";
         fs::rename(p.file("intro.movie"), outside);
         fs::create_symlink(outside, p.file("intro.movie"));
       },
       {"intro.movie: can't be used: it is a symbolic link"}},
      {"a folder named like a movie",
       [](const PackageLayout& p) {
         // create_directory makes no folder over an existing file, so the movie is removed before
         // the folder takes its name.
         fs::remove(p.file("unitTab2.movie"));
         fs::create_directory(p.file("unitTab2.movie"));
       },
       {"unitTab2.movie: can't be used: it is a folder, not a file"}},
      {"a word sound that is a FIFO",
       [&](const PackageLayout& p) {
         fs::remove(p.file(unit17 + "sounds/poster/word2.mp3"));
         // Opening a FIFO for reading waits for a writer, and there is none here, so the checker
         // must learn the file's type before a plain open. A failed ASSERT leaves just this
         // lambda; the loop below still runs the check.
         ASSERT_EQ(mkfifo(p.file(unit17 + "sounds/poster/word2.mp3").c_str(), 0600), 0);
       },
       {unit17 + "poster.movie: symbol Poster: child btn2: word " + unit17 +
        "sounds/poster/word2.mp3 can't be used: it is not a regular file"}},
      {"a review over the size limit (sparse: it takes no disk)",
       [](const PackageLayout& p) {
         std::ofstream big(p.file("contents/mainScenes/review/review3.movie"), std::ios::binary | std::ios::trunc);
         // Seeking to the limit and writing one byte gives a file of limit + 1 bytes, the smallest
         // size that is refused. The expected texts spell out 8 MiB, so they must change along
         // with the limit.
         big.seekp(static_cast<std::streamoff>(media::file_size_limit(media::FileKind::Movie)));
         big.put('x');
       },
       {"contents/mainScenes/review/review3.movie: can't be used: it is larger than the 8 MiB limit for a movie",
        "review.movie: symbol TabClip: child btnTab2: its movie contents/mainScenes/review/review3 can't be used: it "
        "is larger than the 8 MiB limit"}},
      {"a child placed from a symbol the movie lacks",
       [](const PackageLayout& p) {
         // The searched text runs from the child's name to its symbol, so that other users of Btn
         // are left alone. Two lines follow: the reader skips the child, and then the class's
         // check finds it absent.
         rewrite(p.file("intro.movie"), "\"name\": \"skip_btn\",\n     \"symbol\": \"Btn\"",
                 "\"name\": \"skip_btn\",\n     \"symbol\": \"NoSuchButton\"");
       },
       {"intro.movie: symbols.Intro.children[2]: no symbol \"NoSuchButton\" for child skip_btn; skipped",
        "intro.movie: symbol Intro: child skip_btn: missing on frame 1"}},
  };
  for (const auto& fault : faults) {
    // A new package for each fault, so that the damage of one case can't show up in the next.
    PackageLayout package;
    fault.make(package);
    const auto lines = check(package.root());
    // The equal count and the search below work together: each named line is there and no others
    // are. This holds as long as no two fragments of a case fit the same line.
    EXPECT_EQ(lines.size(), fault.lines.size()) << fault.what << "\n" << joined(lines);
    for (const auto& line : fault.lines) EXPECT_TRUE(has_line(lines, line)) << fault.what << "\n" << joined(lines);
  }
}

TEST(ContentCheck, LauncherNameIsASetting) {
  PackageLayout package;
  // After the rename the same package is complete for the launcher "start" and lacks its launcher
  // for the default "main".
  fs::rename(package.file("main.movie"), package.file("start.movie"));
  EXPECT_TRUE(check(package.root(), "start").empty());
  EXPECT_TRUE(has_line(check(package.root()), "main.movie: missing from the package"));
}

// The status stays -1 when the command can't be started or doesn't exit by itself, which none of
// the expected values 0, 1 and 2 can match.
struct CommandRun {
  int status = -1;
  std::string out;
};

// The arguments go to the shell as they are, so callers put their own quotes round paths. Standard
// error is thrown away, so out holds just what the command prints to standard output.
CommandRun run(const std::string& args) {
  CommandRun r;
  const std::string command = std::string("'") + CONTENT_CHECK_EXE + "' " + args + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
  // Called after the output has been read to its end: a command with more to print than the pipe
  // holds would otherwise block while pclose waits for it.
  const int raw = ::pclose(pipe);
  // pclose gives a wait status, not the exit code; on Linux an exit code of 1 arrives as 256, so
  // it has to be unpacked.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

TEST(ContentCheckCommand, ExitStatusTellsCleanFromProblemsFromMisuse) {
  PackageLayout package;
  const std::string broken = std::string("'") + COURSE_FIXTURES + "/checker/broken'";
  EXPECT_EQ(run("'" + package.root().string() + "'").status, 0);
  // The launcher option is accepted both as two words and joined with an equals sign.
  EXPECT_EQ(run("--launcher main '" + package.root().string() + "'").status, 0);
  EXPECT_EQ(run("--launcher=main '" + package.root().string() + "'").status, 0);

  CommandRun problems = run(broken);
  EXPECT_EQ(problems.status, 1);
  // Finding the line in out also shows that problems are printed to standard output.
  EXPECT_NE(problems.out.find("symbol ChoiceFourByTwo: child ch21: missing on frame 1"), std::string::npos)
      << problems.out;

  // In turn: no package, an unknown option, two packages, two options without their value, and a
  // folder that doesn't exist.
  for (const std::string& args : {std::string(""), std::string("--bogus ") + broken, broken + " " + broken,
                                 std::string("--launcher"), std::string("--family"), std::string("'/no/such/package'")})
    EXPECT_EQ(run(args).status, 2) << args;
}

// The browser tests ask it which classes are exercises rather than guess by their names.
TEST(ContentCheckCommand, NamesTheClassesOfAFamilyOneALine) {
  std::string registered;
  for (const std::string& name : content_check::course_classes().family("exercise")) registered += name + "\n";
  // Without this, an empty registry and a command that prints nothing would agree and the
  // comparison below would pass.
  EXPECT_NE(registered.find("ChoiceExercise\n"), std::string::npos);
  const CommandRun exercises = run("--family exercise");
  EXPECT_EQ(exercises.status, 0);
  EXPECT_EQ(exercises.out, registered);
  // An unknown family is an empty answer with status 0, not misuse with status 2.
  const CommandRun none = run("--family nothing-of-the-kind");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
}

}  // namespace
