// The intro as a child sees it while its parts grow in.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "course_fixture.hpp"
#include "drawn_text.hpp"
#include "media/easing.hpp"
#include "media/graphic.hpp"
#include "media/movie.hpp"
#include "media/movie_reader.hpp"
#include "tools/course-build/course_movies.hpp"

namespace {

using namespace coursebuild;

const media::Placement& child(const media::Symbol& symbol, const std::string& name) {
  for (const auto& p : symbol.placements)
    if (p.name == name) return p;
  throw std::runtime_error(symbol.name + " has no child " + name);
}

// Box of what a symbol draws on frame 1, in its own coordinates.
media::Rect drawn_box(const media::Movie& movie, const media::Symbol& symbol) {
  media::Rect box;
  for (const auto& p : symbol.placements) {
    if (!p.spans(1)) continue;
    media::Rect inner = p.graphic ? media::graphic_bounds(*p.graphic) : drawn_box(movie, *movie.symbol(p.symbol));
    box = box.united(media::Transform{p.scale_x, p.scale_y, p.x, p.y}.apply(inner));
  }
  return box;
}

// The intro grows its Start button from nothing with an elastic ease, which overshoots; the
// subtitle's letters stay above the horizon and above the button at its largest.
TEST(IntroMovie, TheSubtitleStaysClearOfTheHorizonAndOfTheGrowingStartButton) {
  if (!course_test::have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  course_test::DrawnText drawn;
  if (!drawn.has_font()) GTEST_SKIP() << "no Andika font; run scripts/setup";
  const Course course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  const PackageMovie built = build_intro(course);
  auto parsed = media::read_movie(built.document.dump(), built.path, built.path + ".movie", [](std::string_view) {});
  ASSERT_TRUE(parsed.movie) << parsed.error;
  const media::Movie& movie = *parsed.movie;
  const media::Symbol& intro = *movie.symbol("Intro");

  const media::Placement& title = child(intro, "introTitle");
  const media::Placement* subtitle = nullptr;
  for (const auto& p : movie.symbol(title.symbol)->placements)
    if (const auto* t = p.graphic ? std::get_if<media::TextGraphic>(p.graphic.get()) : nullptr; t && t->text == course.subtitle)
      subtitle = &p;
  ASSERT_TRUE(subtitle);
  const auto& field = std::get<media::TextGraphic>(*subtitle->graphic);
  const media::Rect ink = drawn.ink(field);
  ASSERT_FALSE(ink.empty());
  const double ink_bottom = title.y + subtitle->y + ink.bottom();

  // The horizon: the top of the grass, the shape that starts lowest on the first frame.
  double horizon = 0;
  for (const auto& p : intro.placements)
    if (p.graphic && std::holds_alternative<media::ShapeGraphic>(*p.graphic) && p.spans(1)) horizon = std::max(horizon, p.y);
  ASSERT_GT(horizon, 0);
  EXPECT_LT(ink_bottom, horizon) << "the subtitle's letters reach " << ink_bottom;

  const auto ease = media::find_easing("easeOutElastic");
  ASSERT_TRUE(ease);
  double largest = 1;
  for (int k = 0; k <= 1000; ++k) largest = std::max(largest, ease(k / 1000.0, {}));
  ASSERT_GT(largest, 1.2) << "an elastic ease overshoots";
  const media::Placement& start = child(intro, "skip_btn");
  const media::Rect button = drawn_box(movie, *movie.symbol(start.symbol));
  const double grown_top = start.y + button.y * largest;
  EXPECT_LT(ink_bottom, grown_top) << "the Start button at " << largest << " times its size reaches up to " << grown_top;
}

}  // namespace
