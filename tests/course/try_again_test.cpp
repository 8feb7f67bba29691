// What the try-again overlay says on each try: a call to press Check (by its tick) while Check still works,
// and, on the frame labelled `answers`, what the page shows once a match with lines has shown
// its answers.
#include <gtest/gtest.h>

#include <variant>

#include "course_build_fixture.hpp"
#include "course_fixture.hpp"
#include "media/movie.hpp"
#include "media/movie_reader.hpp"
#include "tools/course-build/course_source.hpp"
#include "tools/course-build/pages/pages.hpp"

namespace {

using namespace coursebuild;

std::string said_on(const media::Symbol& wrong, int frame) {
  std::string said;
  for (const auto& p : wrong.placements) {
    const auto* text = p.graphic ? std::get_if<media::TextGraphic>(p.graphic.get()) : nullptr;
    if (text && p.spans(frame)) said += text->text + " / ";
  }
  return said;
}

bool has_match_with_lines(const media::Movie& movie) {
  for (const auto& [name, symbol] : movie.symbols)
    if (symbol.class_name == "MatchExercise" && symbol.settings.at("lines").as_bool()) return true;
  return false;
}

TEST(TryAgain, TheLastFrameSaysWhatTheExercisesOfItsMovieDoThere) {
  if (!course_test::have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  const Course course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  const std::vector<PackageMovie> movies = course_test::workbooks_and_reviews(course);
  int revealing = 0;
  for (const auto& built : movies) {
    SCOPED_TRACE(built.path);
    auto parsed = media::read_movie(built.document.dump(), built.path, built.path + ".movie", [](std::string_view) {});
    ASSERT_TRUE(parsed.movie) << parsed.error;
    const media::Symbol& wrong = *parsed.movie->symbol("Wrong");
    const int last = wrong.frame_count;
    const bool reveals = has_match_with_lines(*parsed.movie);
    // The frames an exercise that goes on taking checks may stand on.
    const int last_try = reveals ? last - 1 : last;
    for (int f = 2; f <= last_try; ++f) {
      const std::string said = said_on(wrong, f);
      // The hint names the button by the icon a child who can't read knows it by.
      EXPECT_NE(said.find("press the tick"), std::string::npos) << "frame " << f << ": " << said;
      // The last of them comes back at every later try: no frame promises an end to the tries.
      EXPECT_EQ(said.find("once more"), std::string::npos) << said;
      EXPECT_EQ(said.find("One more"), std::string::npos) << said;
    }
    EXPECT_EQ(wrong.frame_of("answers"), reveals ? last : 0);
    if (reveals) {
      ++revealing;
      const std::string at_last = said_on(wrong, last);
      EXPECT_NE(at_last.find("Here are the answers"), std::string::npos) << at_last;
      EXPECT_EQ(at_last.find("tick"), std::string::npos) << "Check no longer works: " << at_last;
      EXPECT_NE(at_last.find("round arrow"), std::string::npos) << "Again starts the page over: " << at_last;
      EXPECT_EQ(at_last.find("Press Again"), std::string::npos) << "heard as \"press a second time\": " << at_last;
    }
  }
  EXPECT_GT(revealing, 0);
}

}  // namespace
