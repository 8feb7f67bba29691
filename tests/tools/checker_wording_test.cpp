// The checker's wording: errors before layout lines, a count of one singular, and a movie the player refuses to read (a
// key written twice, a document cut short) is refused by the checker too, with the line and
// column, the file named once.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "checker_test_support.hpp"
#include "package_layout.hpp"
#include "tools/content-check/package_checker.hpp"

namespace fs = std::filesystem;

namespace {

using checker_test::joined;
using checker_test::rewrite;

TEST(CheckerWording, EachFaultIsSaidInItsOwnWords) {
  const std::string poster = "contents/mainScenes/units/unit1/poster.movie";
  struct Case {
    const char* what;
    std::string from, to;
    std::string line;       // a line the report must have
    std::string not_line;   // and a fragment none of its lines may have
  };
  const Case cases[] = {
      {"a poster of one picture", "\"name\": \"btn1\"", "\"name\": \"picture1\"",
       poster + ": symbol Poster: setting objNum is 3 but the poster holds 1 picture btn0; the pictures are what counts",
       "1 pictures"},
      {"a key written twice", "\"objNum\": 3", "\"objNum\": 3, \"objNum\": 4",
       poster + ": does not parse at line 47, column 18: the field \"objNum\" is written twice in one object; only one may be",
       "does not parse: " + poster},
      {"a document cut short", "\"objNum\": 3", "\"objNum\": ",
       poster + ": does not parse at line 48, column 4: syntax error", "does not parse: " + poster},
  };
  for (const auto& c : cases) {
    PackageLayout package;
    rewrite(package.file(poster), c.from, c.to);
    const auto lines = content_check::PackageChecker(package.root(), "main").run().lines();
    bool found = false;
    for (const auto& l : lines) {
      if (l.find(c.line) != std::string::npos) found = true;
      if (!c.not_line.empty()) {
        EXPECT_EQ(l.find(c.not_line), std::string::npos) << c.what << ": " << l;
      }
    }
    EXPECT_TRUE(found) << c.what << "\n" << joined(lines);
  }
}

TEST(CheckerWording, ErrorsComeBeforeLayoutLines) {
  PackageLayout package;
  const std::string poster = "contents/mainScenes/units/unit1/poster.movie";
  // A review gone from its place: a layout problem, and an error of the tab that opens it.
  fs::remove(package.file("contents/mainScenes/review/review3.movie"));
  // An error a child would meet: a poster whose count of pictures is wrong.
  rewrite(package.file(poster), "\"objNum\": 3", "\"objNum\": 4");
  const auto report = content_check::PackageChecker(package.root(), "main").run();
  const auto lines = report.lines();
  ASSERT_EQ(lines.size(), 3u) << joined(lines);
  // The errors (the poster's count, and the tab that would open nothing), then the layout line.
  EXPECT_EQ(lines[0].rfind(poster + ": symbol Poster: setting objNum is 4", 0), 0u) << joined(lines);
  EXPECT_EQ(lines[1].rfind("review.movie: symbol TabClip: child btnTab2: its movie", 0), 0u) << joined(lines);
  EXPECT_EQ(lines[2].rfind("contents/mainScenes/review/review3.movie: missing from the package", 0), 0u) << joined(lines);
  std::size_t errors = 0, layout = 0;
  for (std::size_t i = 0; i < report.problems().size(); ++i)
    ++(report.severity(i) == content_check::Severity::Error ? errors : layout);
  EXPECT_EQ(errors, 2u);
  EXPECT_EQ(layout, 1u);
}

}  // namespace
