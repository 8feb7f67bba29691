// A course too small for a page, a unit without a workbook or a review that does not exist
// stops the build with a message that names the movie and the page.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/pages/course_fixture.hpp"

namespace pagestest {
namespace {

using coursebuild::CourseUnit;

// The whole course holds six different words and six pictures: three for unit 19 (units[0]) and
// three for unit 33 (units[1]). The cases below count on that total, so adding words here could
// let a refused page be built.
std::vector<CourseUnit> tiny_course() {
  std::vector<CourseUnit> units;
  for (int n : {19, 33})
    units.push_back({.number = n, .title = "Unit", .words = {{.text = "cat" + std::to_string(n), .picture = "a" + std::to_string(n)},
                                                           {.text = "dog" + std::to_string(n), .picture = "b" + std::to_string(n)},
                                                           {.text = "hen" + std::to_string(n), .picture = "c" + std::to_string(n)}}});
  return units;
}

// Only std::invalid_argument is turned into text; an exception of another type passes through and
// fails the test. A build that succeeds gives "(no error)", which holds none of the expected
// parts, so a case that stops throwing fails too.
std::string message_of(const std::function<void()>& build) {
  try {
    build();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(BadInput, BuildsThatCannotBeMadeNameTheirMovieAndPage) {
  const auto units = tiny_course();
  struct Case {
    const char* what;
    std::function<void()> build;
    std::vector<std::string> said;
  };
  // The lambdas hold `units` by reference and run only in the loop below, so `units` must outlive
  // this list.
  const std::vector<Case> cases = {
      {"five rows of three from six words", [&] { coursebuild::build_workbook(units[1], units); },
       {"unit 33 workbook page 1", "7 different words", "the course has 6"}},
      {"28 pictures from six", [&] { coursebuild::build_workbook(units[0], units); },
       {"unit 19 workbook page 2", "28 different pictures"}},
      {"unit 25", [&] { coursebuild::build_workbook({.number = 25, .title = "Guess Who I Am", .words = units[0].words}, units); },
       {"unit 25 has no workbook"}},
      {"a word too long to write on a card",
       [&] {
         // This unit has its own copy of the word list, so the overlong text does not reach the
         // `units` that later cases use.
         CourseUnit unit{.number = 1, .title = "Unit", .words = units[0].words};
         unit.words[0].text = "supercalifragilisticexpialidocious";
         coursebuild::build_workbook(unit, units);
       },
       {"unit 1 workbook page 1", "\"supercalifragilisticexpialidocious\" is too long"}},
      {"review 9", [&] { coursebuild::build_review(9, units); }, {"review 9"}},
      {"review 0", [&] { coursebuild::build_review(0, units); }, {"review 0"}},
      {"review 2 from six words", [&] { coursebuild::build_review(2, units); }, {"review 2 page 1 exercise 1"}},
      {"review 3 from six words", [&] { coursebuild::build_review(3, units); }, {"review 3 exercise 1", "5 rows"}},
      {"two pages of a review, one of them two exercises side by side",
       [&] {
         // The plan lists pages, and each page its exercises: page 1 has one and page 2 has two,
         // so the message must name page 2.
         const coursebuild::ChoicePlan small{.rows = 2, .choices = 2};
         coursebuild::build_review(3, units, {{small}, {small, small}});
       },
       {"review 3 page 2", "one exercise a page"}},
  };
  for (const auto& c : cases) {
    const std::string message = message_of(c.build);
    // Each part is looked for on its own, so the wording between the parts may change.
    for (const auto& part : c.said) EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
  }
}

// Unit 2's match page needs four words and the unit has three: it takes the fourth from the
// unit just before it, and the rest of its pages stay on its own words.
TEST(BadInput, SmallUnitsBorrowFromTheUnitBefore) {
  std::vector<CourseUnit> units;
  // The unit number is the last character of every picture made here, as in "a1" or "c3", and the
  // checks below read it with back(). Keep the numbers to one digit: 11 would count as 1.
  for (int n : {1, 2, 3})
    units.push_back({.number = n, .title = "Unit", .words = {{.text = "cat" + std::to_string(n), .picture = "a" + std::to_string(n)},
                                                           {.text = "dog" + std::to_string(n), .picture = "b" + std::to_string(n)},
                                                           {.text = "hen" + std::to_string(n), .picture = "c" + std::to_string(n)}}});
  const auto built = coursebuild::build_workbook(units[1], units);
  const auto parsed = parse(built, workbook_path(2));
  ASSERT_TRUE(parsed.movie) << parsed.error;
  EXPECT_TRUE(parsed.warnings.empty());
  int borrowed = 0;
  for (const auto& cp : built.pictures) {
    EXPECT_NE(cp.back(), '3') << "unit 3 comes after; unit 1 is nearer in what the child has learnt";
    if (cp.back() == '1') ++borrowed;
  }
  EXPECT_EQ(borrowed, 1);
}

}  // namespace
}  // namespace pagestest
