// The sizes the builder gives its texts, judged by the player's own drawing of them.
#include <gtest/gtest.h>

#include <variant>

#include "course_fixture.hpp"
#include "drawn_text.hpp"
#include "media/movie.hpp"
#include "media/movie_reader.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/text_fit.hpp"

namespace {

using namespace coursebuild;

media::TextGraphic field_of(const std::string& text, double size, double width, double height, bool bold) {
  media::TextGraphic field;
  field.text = text;
  field.size = size;
  field.width = width;
  field.height = height;
  field.bold = bold;
  field.align = media::TextGraphic::Align::Center;
  return field;
}

// What is wrong with the field as the player draws it on the screens the builder sizes for.
std::string fault_on_any_screen(course_test::DrawnText& drawn, const media::TextGraphic& field) {
  return drawn.fault_on_any_screen(field, kSmallestStageScale, kLargestStageScale);
}

// The size chosen is the largest the player draws whole on every screen: it fits, one pixel
// more does not (at the stage's own size or at some other scale).
TEST(DrawnText, TheFittingSizeIsTheLargestThePlayerDrawsWhole) {
  course_test::DrawnText drawn;
  if (!drawn.has_font()) GTEST_SKIP() << "no Andika font; run scripts/setup";
  struct Case {
    const char* text;
    double width, height;
    bool bold;
  };
  const Case cases[] = {
      {"cat", 400, 40, true},                 // held by the height, no descender
      {"jelly", 400, 40, true},               // held by the height, ascender and descender
      {"strawberry", 150, 200, true},         // held by the width
      {"Wide Word", 120, 200, false},         // two words that must not break
      {"grandmother", 240, 58, true},         // a poster card's label
      {"Look at each picture. Click the word that names it.", 1180, 52, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const double size = fitting_text_size(c.text, c.width, c.height, 90, 8, c.bold);
    ASSERT_LT(size, 90) << "the case must be held by its box";
    EXPECT_EQ(fault_on_any_screen(drawn, field_of(c.text, size, c.width, c.height, c.bold)), "") << "at " << size;
    EXPECT_NE(fault_on_any_screen(drawn, field_of(c.text, size + 1, c.width, c.height, c.bold)), "") << "at " << size + 1;
  }
}

void expect_texts_drawn_whole(const PackageMovie& built, course_test::DrawnText& drawn) {
  auto parsed = media::read_movie(built.document.dump(), built.path, built.path + ".movie", [](std::string_view) {});
  ASSERT_TRUE(parsed.movie) << built.path << ": " << parsed.error;
  for (const auto& [name, symbol] : parsed.movie->symbols)
    for (const auto& placement : symbol.placements) {
      const auto* text = placement.graphic ? std::get_if<media::TextGraphic>(placement.graphic.get()) : nullptr;
      if (!text) continue;
      EXPECT_EQ(drawn.fault(*text), "") << built.path << " " << name << ": \"" << text->text << "\" at "
                                        << text->size << " px";
    }
}

TEST(DrawnText, EveryTextOfTheScreensPostersAndSongsDrawsWholeInItsBox) {
  if (!course_test::have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  course_test::DrawnText drawn;
  if (!drawn.has_font()) GTEST_SKIP() << "no Andika font; run scripts/setup";
  const Course course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  std::vector<PackageMovie> movies{build_launcher(course, "main"), build_intro(course), build_menu(course),
                                   build_review_screen(course), build_song_screen(course)};
  for (int page = 1; page <= 5; ++page) movies.push_back(build_unit_tab(course, page));
  for (const auto& unit : course.units) movies.push_back(build_poster(unit));
  for (const auto& song : course.songs) {
    // The texts of a song don't depend on its music: four seconds a line will do.
    SongAudio audio;
    for (std::size_t i = 0; i < song.lines.size(); ++i) audio.line_starts.push_back(4.0 * static_cast<double>(i));
    audio.line_seconds = 4;
    audio.seconds = 4.0 * static_cast<double>(song.lines.size());
    movies.push_back(build_song(song, audio));
  }
  for (const auto& movie : movies) expect_texts_drawn_whole(movie, drawn);
}

}  // namespace
