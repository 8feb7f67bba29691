#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/command_line.hpp"
#include "child_process.hpp"

namespace {

// The manual page is written by hand: every option --help lists must be told there too.
TEST(ManPage, TellsEveryOptionOfHelp) {
  std::string page = app_test::read_file(COURSE_MAN_PAGE);
  ASSERT_FALSE(page.empty()) << COURSE_MAN_PAGE << " is built";
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  const std::string help = course_app::CommandLine::usage();
  const std::regex option(R"((^|[\s\[])(--?[a-z][a-z-]*))");
  int options = 0;
  for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
    ++options;
    const std::string name = (*it)[2];
    EXPECT_NE(page.find(name), std::string::npos) << name << " is in --help but not in the manual page";
  }
  EXPECT_GE(options, 6) << "the options were read from --help: " << help;
}

}  // namespace
