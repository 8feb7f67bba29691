// A poster as a child sees it: its labels drawn by the player's own text rasteriser.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <variant>

#include "course_fixture.hpp"
#include "drawn_text.hpp"
#include "media/movie.hpp"
#include "media/movie_reader.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/poster_layout.hpp"
#include "tools/course-build/text_fit.hpp"

namespace {

using namespace coursebuild;

// The text fields of a movie by the symbol that draws them.
std::multimap<std::string, media::TextGraphic> texts_of(const PackageMovie& built) {
  auto parsed = media::read_movie(built.document.dump(), built.path, built.path + ".movie", [](std::string_view) {});
  std::multimap<std::string, media::TextGraphic> out;
  if (!parsed.movie) {
    ADD_FAILURE() << built.path << ": " << parsed.error;
    return out;
  }
  for (const auto& [name, symbol] : parsed.movie->symbols)
    for (const auto& placement : symbol.placements) {
      const auto* text = placement.graphic ? std::get_if<media::TextGraphic>(placement.graphic.get()) : nullptr;
      if (text) out.emplace(name, *text);
    }
  return out;
}

// Every label of a poster has one size, the largest up to the layout's that all of them draw
// whole at, on every screen the builder sizes texts for.
TEST(PosterMovie, AllLabelsOfAPosterShareTheLargestSizeThatFitsThemAll) {
  if (!course_test::have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  course_test::DrawnText drawn;
  if (!drawn.has_font()) GTEST_SKIP() << "no Andika font; run scripts/setup";
  const Course course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  for (const auto& unit : course.units) {
    SCOPED_TRACE("unit " + std::to_string(unit.number));
    std::vector<media::TextGraphic> labels;
    for (const auto& [symbol, text] : texts_of(build_poster(unit)))
      if (symbol.rfind("Picture", 0) == 0) labels.push_back(text);
    ASSERT_EQ(labels.size(), unit.words.size());
    for (const auto& label : labels) {
      EXPECT_EQ(label.size, labels.front().size) << "\"" << label.text << "\"";
      EXPECT_EQ(drawn.fault(label), "") << "\"" << label.text << "\"";
    }
    const bool held_by_a_word = labels.front().size < layout_unit_poster(static_cast<int>(labels.size())).text_size;
    if (!held_by_a_word) continue;
    // One pixel larger, some label faults on some screen: the widest are tried first.
    std::vector<media::TextGraphic> larger = labels;
    for (auto& label : larger) label.size += 1;
    std::sort(larger.begin(), larger.end(),
              [&](const auto& a, const auto& b) { return drawn.ink(a).width > drawn.ink(b).width; });
    const bool one_more_fits_all = std::all_of(larger.begin(), larger.end(), [&](const auto& label) {
      return drawn.fault_on_any_screen(label, kSmallestStageScale, kLargestStageScale).empty();
    });
    EXPECT_FALSE(one_more_fits_all) << "the labels could be larger than " << labels.front().size << " px";
  }
}

// The sentence the poster says is written at its top, whole, above every card.
TEST(PosterMovie, TheSentenceIsWrittenAboveTheCards) {
  if (!course_test::have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  course_test::DrawnText drawn;
  if (!drawn.has_font()) GTEST_SKIP() << "no Andika font; run scripts/setup";
  const Course course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  for (const auto& unit : course.units) {
    SCOPED_TRACE("unit " + std::to_string(unit.number));
    const auto texts = texts_of(build_poster(unit));
    int written = 0;
    for (auto [it, end] = texts.equal_range("Poster"); it != end; ++it) {
      if (it->second.text != unit.sentence) continue;
      ++written;
      EXPECT_EQ(drawn.fault(it->second), "");
    }
    EXPECT_EQ(written, 1);
    const PosterLayout layout = layout_unit_poster(static_cast<int>(unit.words.size()));
    const PosterBox line = poster_sentence_box();
    for (const auto& card : layout.cards) EXPECT_GE(card.centre_y - layout.card_height / 2, line.top + line.height);
  }
}

TEST(PosterMovie, ASentenceTooLongForItsLineNamesTheUnitFile) {
  CourseUnit unit;
  unit.number = 3;
  unit.file = "course/units/unit3.json";
  for (int k = 0; k < 8; ++k) unit.sentence += "This sentence goes on and on, far too long for one line. ";
  for (const char* w : {"cat", "dog", "hen"}) unit.words.push_back({.text = w, .picture = "1f431", .spoken = w});
  try {
    build_poster(unit);
    FAIL() << "the long sentence was let through";
  } catch (const CourseError& e) {
    EXPECT_NE(std::string(e.what()).find("course/units/unit3.json: sentence:"), std::string::npos) << e.what();
  }
}

}  // namespace
