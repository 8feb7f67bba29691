// The diagnostic log's wording for bad paths and bad files: control characters escaped, the real
// reason a path names no file, the folder that is a link, a refusal said again on a later
// screen with a count, and a key written twice in a movie refused where it stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/loader_slot.hpp"
#include "media/log.hpp"
#include "media/movie_reader.hpp"
#include "media/package_file.hpp"
#include "media/stage.hpp"
#include "media/testing/driver.hpp"
#include "scratch_package.hpp"

namespace {

using namespace std::string_literals;

// Each text takes three ways into a log, through line, once and pass_on, and must come out escaped
// exactly once by each of them.
TEST(LogWording, ControlCharactersAreEscapedNeverWrittenRaw) {
  struct Case {
    std::string text;
    std::string written;
  };
  // The s suffix keeps the NUL inside the string; made from a plain literal it would end at
  // "pics/a". A backslash is doubled so that a written \x0a, which stands for a newline, can't be
  // confused with those four characters in the text itself. The two bytes of the accented letter
  // are UTF-8, not control characters, and pass unchanged.
  const Case cases[] = {
      {"pics/a\0b.svg"s, "pics/a\\x00b.svg"},
      {"two\nlines", "two\\x0alines"},
      {"tab\there", "tab\\x09here"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"del\x7f", "del\\x7f"},
      {"pics\\a.svg", "pics\\\\a.svg"},
      {"caf\xc3\xa9 stays", "caf\xc3\xa9 stays"},
  };
  for (const auto& c : cases) {
    media::Log log;
    std::vector<std::string> lines;
    // The view owns no text, so the sink copies it into a string that can be kept.
    log.set_sink([&](std::string_view l) { lines.emplace_back(l); });
    log.line(c.text);
    log.once("once: " + c.text);
    // A line another log wrote (the desktop's early drawing thread) is handed on as written.
    media::Log early;
    // The first log has escaped the line already; escaping it again here would turn \x0a into
    // \\x0a.
    early.set_sink([&](std::string_view l) { log.pass_on(l); });
    early.line(c.text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], c.written);
    EXPECT_EQ(lines[1], "once: " + c.written);
    EXPECT_EQ(lines[2], c.written);
  }
}

// Five calls give three lines. On the first screen the first call is written and the second only
// counted; on the next screen the third call is written with the count 3 and the fourth is silent;
// after two more changes of screen the fifth is written with the count 5. The count takes in the
// silent calls, and a screen without the refusal writes nothing.
TEST(LogWording, ARefusalComingBackIsSaidAgainOncePerScreenWithItsCount) {
  media::Log log;
  std::vector<std::string> lines;
  log.set_sink([&](std::string_view l) { lines.emplace_back(l); });
  log.again("x.svg is missing");
  log.again("x.svg is missing");
  log.next_screen();
  log.again("x.svg is missing");
  log.again("x.svg is missing");
  log.next_screen();
  log.next_screen();
  log.again("x.svg is missing");
  // A line said once stays said once, however many screens come.
  log.once("has no child title");
  log.next_screen();
  log.once("has no child title");
  EXPECT_EQ(lines, (std::vector<std::string>{"x.svg is missing", "x.svg is missing (again: 3 times so far)",
                                             "x.svg is missing (again: 5 times so far)", "has no child title"}));
}

TEST(LogWording, APathThatNamesNoFileIsRefusedWithItsRealReason) {
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {"pics/a\\u0000.svg", "\"pics/a\\x00.svg\" has a NUL character in it; not used"},
      {"pics\\\\a.svg", "\"pics\\\\a.svg\" has a backslash in it (folders are separated by /); not used"},
      {"../../../etc/passwd", "\"../../../etc/passwd\" lies outside the package; not used"},
      {"/etc/passwd", "\"/etc/passwd\" lies outside the package: it is an absolute path (package paths are relative to the movie's folder); not used"},
      {"http://example.org/a.svg", "\"http://example.org/a.svg\" is an address, not a file of the package; not used"},
  };
  for (const auto& c : cases) {
    scratch::ScratchPackage scratch;
    // The movie lies one folder down and its paths start from there, so a single ".." would still
    // be inside the package; three climb out of it.
    scratch.write("unit/screen.movie", scratch::movie_naming({c.path}));
    media::testing::Driver driver(scratch.root());
    // A bad picture path costs the movie that picture and no more: it must still open, with the
    // reason in the log.
    ASSERT_NE(driver.open("unit/screen"), nullptr) << c.path;
    EXPECT_TRUE(driver.log_contains(c.reason)) << c.path << "\n" << ::testing::PrintToString(driver.log());
    // All lines are checked and not just the expected one, as another message could carry the same
    // path.
    for (const auto& line : driver.log())
      EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char ch) { return ch == '\0' || ch == '\n'; }))
          << "raw control character in: " << line;
  }
}

TEST(LogWording, AnOpenRefusedAtAPathsFormSaysWhatIsWrongWithIt) {
  scratch::ScratchPackage scratch;
  const auto package = scratch.package();
  const std::pair<std::string, std::string> cases[] = {
      {"pics/a\0.svg"s, "it has a NUL character in it"},
      {"pics\\a.svg", "it has a backslash in it"},
      {"../a.svg", "it lies outside the package"},
      {"/etc/passwd", "it lies outside the package: it is an absolute path"},
  };
  for (const auto& [path, reason] : cases) {
    // Here the path goes straight to the opening function with no JSON between, so the NUL and the
    // backslash are the real characters.
    auto opened = media::open_package_file(package, path, media::FileKind::Picture);
    EXPECT_FALSE(opened.ok());
    // rfind with position 0 matches at the very start or not at all, so the reason must open the
    // message but more may follow. The path is made printable because one of them holds a NUL.
    EXPECT_EQ(opened.error.rfind(reason, 0), 0u) << media::Log::printable(path) << ": " << opened.error;
  }
}

TEST(LogWording, AFolderThatIsALinkIsNamed) {
  scratch::ScratchPackage scratch;
  // The linked file really exists, so the refusals below are for the link and not for a missing
  // file.
  scratch.write_outside("a.svg", "<svg/>");
  scratch.folder("units/unit1");
  scratch.link("up", scratch.outside());
  scratch.link("units/unit1/pics", scratch.outside());
  scratch.link("units/unit1/file.svg", scratch.outside() / "a.svg");
  const auto package = scratch.package();
  // The link is the first folder, a deeper folder, or the file itself. A folder is named by its
  // path from the package's root down to the link: units/unit1/pics, not just pics.
  const std::pair<std::string, std::string> cases[] = {
      {"up/a.svg", "its folder up is a symbolic link, and links inside the package are not followed"},
      {"units/unit1/pics/a.svg", "its folder units/unit1/pics is a symbolic link, and links inside the package are not followed"},
      {"units/unit1/file.svg", "it is a symbolic link, and links inside the package are not followed"},
  };
  for (const auto& [path, reason] : cases) {
    auto opened = media::open_package_file(package, path, media::FileKind::Picture);
    EXPECT_FALSE(opened.ok()) << path;
    EXPECT_EQ(opened.error, reason) << path;
  }
}

TEST(LogWording, AFileRefusedAgainOnALaterScreenIsSaidAgainWithACount) {
  scratch::ScratchPackage scratch;
  scratch.write("screen.movie", scratch::movie_naming({"pics/gone.svg"}));
  scratch.write("other.movie", scratch::movie_naming({}));
  media::testing::Driver driver(scratch.root());
  auto slot = driver.stage().create_loader_slot("");
  driver.stage().root().add_child(slot);
  // The first load writes the plain line, the third the count 2 and the fourth the count 3. The
  // last two name the same movie, so loading it again also counts as a new screen.
  for (const char* movie : {"screen", "other", "screen", "screen"}) {
    slot->load(movie);
    driver.settle();
  }
  const auto& log = driver.log();
  auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
  const std::string line = "screen.movie: pics/gone.svg is missing";
  EXPECT_EQ(count(line), 1) << ::testing::PrintToString(log);
  EXPECT_EQ(count(line + " (again: 2 times so far)"), 1) << ::testing::PrintToString(log);
  EXPECT_EQ(count(line + " (again: 3 times so far)"), 1) << ::testing::PrintToString(log);
}

TEST(LogWording, AKeyWrittenTwiceInOneObjectIsRefusedAtItsSecondCopy) {
  const std::string head = R"({"format": "course-movie", "version": 1, "root": "Root", )";
  struct Case {
    std::string text;
    std::string error;  // empty: the movie reads
  };
  // Where the error points: the second copy's opening quote, counted from 1.
  auto at = [](const std::string& text, const std::string& second_copy) {
    // The search runs from the end, so it finds the second copy, and its opening quote because the
    // text looked for begins with it.
    const std::size_t i = text.rfind(second_copy);
    // With no newline before the copy, the line starts at 0; otherwise it starts one past the
    // newline. Columns count from 1, hence the + 1 when the place is written.
    const std::size_t line_start = text.rfind('\n', i) == std::string::npos ? 0 : text.rfind('\n', i) + 1;
    return "m.movie:" + std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<long>(i), '\n')) + ":" +
           std::to_string(i - line_start + 1) + ": ";
  };
  // The repeated keys sit at three depths: in the movie's own object, among its symbols, and
  // inside one symbol.
  const std::string top = head + R"("symbols": {"Root": {}}, "root": "Root"})";
  // The second copy follows two spaces on the third line, which gives 3:3. That place is written
  // by hand in the table, so this case doesn't lean on the helper above.
  const std::string lines = head + "\"symbols\": {\n  \"Root\": {},\n  \"Root\": {}\n}}";
  // The key is written with an escaped quote in the movie, but the message names it as read,
  // without the backslash.
  const std::string escaped = head + R"("symbols": {"A\"B": {}, "Root": {}, "A\"B": {}}})";
  const std::string inner = head + R"("symbols": {"Root": {"children": [], "sounds": [], "children": []}}})";
  const Case cases[] = {
      {top, at(top, "\"root\"") + "the field \"root\" is written twice in one object; only one may be"},
      {lines, "m.movie:3:3: the field \"Root\" is written twice in one object; only one may be"},
      {escaped, at(escaped, R"("A\"B")") + "the field \"A\"B\" is written twice in one object; only one may be"},
      {inner, at(inner, "\"children\"") + "the field \"children\" is written twice in one object; only one may be"},
      // The same key in different objects, and keys that differ only by an escape, are fine.
      {head + R"("symbols": {"Root": {"children": []}, "A": {"children": []}, "A\"": {}}})", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> warnings;
    auto read = media::read_movie(c.text, "m", "m.movie", [&](std::string_view w) { warnings.emplace_back(w); });
    if (c.error.empty()) {
      EXPECT_NE(read.movie, nullptr) << c.text << ": " << read.error;
    } else {
      EXPECT_EQ(read.movie, nullptr) << c.text;
      EXPECT_EQ(read.error, c.error) << c.text;
    }
  }
}

}  // namespace
