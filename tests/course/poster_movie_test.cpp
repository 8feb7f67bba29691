// A poster as a child sees it: its labels drawn by the player's own text rasteriser.
#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "course_fixture.hpp"
#include "drawn_text.hpp"
#include "media/movie.hpp"
#include "media/movie_reader.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/poster_layout.hpp"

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
// whole at.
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
    bool one_more_fits_all = true;
    for (auto label : labels) {
      EXPECT_EQ(label.size, labels.front().size) << "\"" << label.text << "\"";
      EXPECT_EQ(drawn.fault(label), "") << "\"" << label.text << "\"";
      label.size += 1;
      if (!drawn.fault(label).empty()) one_more_fits_all = false;
    }
    const bool held_by_a_word = labels.front().size < layout_unit_poster(static_cast<int>(labels.size())).text_size;
    EXPECT_FALSE(held_by_a_word && one_more_fits_all) << "the labels could be larger than " << labels.front().size << " px";
  }
}

}  // namespace
