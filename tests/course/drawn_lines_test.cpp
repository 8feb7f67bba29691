// The texts the builder sizes stay on one line on every screen: judged by the player's own text
// rasteriser at every whole pixel size the stage draws them at, from a 640 x 360 window to a
// 3840 x 2160 screen, each at the narrowest line that size is drawn with.
#include <gtest/gtest.h>

#include <variant>

#include "course_fixture.hpp"
#include "drawn_text.hpp"
#include "media/movie.hpp"
#include "media/movie_reader.hpp"
#include "shell/menu_page_row.hpp"
#include "shell/unit_titles.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/text_fit.hpp"
#include "tools/course-build/text_measure.hpp"

namespace {

using namespace coursebuild;
using course_test::DrawnText;

std::shared_ptr<media::Movie> parsed(const PackageMovie& built) {
  auto r = media::read_movie(built.document.dump(), built.path, built.path + ".movie", [](std::string_view) {});
  EXPECT_TRUE(r.movie) << built.path << ": " << r.error;
  return r.movie;
}

const media::TextGraphic* text_of(const media::Placement& p) {
  return p.graphic ? std::get_if<media::TextGraphic>(p.graphic.get()) : nullptr;
}

const media::Placement* child(const media::Symbol& s, std::string_view name) {
  for (const auto& p : s.placements)
    if (p.name == name) return &p;
  return nullptr;
}

// The stage scales, one for each pixel size, at which `fields` (of one size) draw a second
// line: "helicopter at 1.49 (49 px)".
std::vector<std::string> second_lines(DrawnText& drawn, const std::vector<media::TextGraphic>& fields) {
  std::vector<std::string> faults;
  if (fields.empty()) return faults;
  // By pixel size, then field: the rasteriser keeps the fonts of a few sizes open.
  for (const auto& at : DrawnText::drawn_sizes(fields.front().size, kSmallestStageScale, kLargestStageScale))
    for (const auto& field : fields)
      if (!drawn.on_one_line(field, at))
        faults.push_back("\"" + field.text + "\" at " + std::to_string(at.scale) + " (" + std::to_string(at.pixels) + " px)");
  return faults;
}

class DrawnLines : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!course_test::have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
    if (!drawn.has_font()) GTEST_SKIP() << "no Andika font; run scripts/setup";
    course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  }
  DrawnText drawn;
  Course course;
};

// Every label of every poster, as drawn. A label breaking inside its word left a letter
// hanging under the tile ("helicopte" over "r") on the commonest screen, 1920 x 1080.
TEST_F(DrawnLines, EveryPosterLabelStaysOnOneLineOnEveryScreen) {
  std::size_t labels = 0, words = 0;
  for (const auto& unit : course.units) {
    words += unit.words.size();
    const auto movie = parsed(build_poster(unit));
    ASSERT_TRUE(movie);
    std::vector<media::TextGraphic> fields;
    for (const auto& [name, symbol] : movie->symbols) {
      if (name.rfind("Picture", 0) != 0) continue;
      for (const auto& p : symbol.placements)
        if (const auto* text = text_of(p)) fields.push_back(*text);
    }
    labels += fields.size();
    for (const auto& field : fields)
      ASSERT_EQ(field.size, fields.front().size) << "one size for every label of a poster: unit " << unit.number;
    EXPECT_EQ(second_lines(drawn, fields), std::vector<std::string>{}) << "unit " << unit.number;
  }
  EXPECT_EQ(labels, words) << "a label under every picture";
}

// The titles the menu and the unit tab screens write into their fields, from the list their
// clips carry, as drawn: whole at the stage's own size and on one line on every screen.
TEST_F(DrawnLines, EveryUnitTitleStaysOnOneLineInItsFieldOnEveryScreen) {
  struct Screen {
    PackageMovie built;
    std::string clip;                                                   // the symbol carrying the titles
    std::function<const media::TextGraphic*(const media::Movie&, int)> field;  // the field of unit N's title
  };
  const auto field_in = [](const media::Movie& m, const std::string& symbol, const std::string& name) {
    const media::Symbol* s = m.symbol(symbol);
    const media::Placement* p = s ? child(*s, name) : nullptr;
    return p ? text_of(*p) : nullptr;
  };
  std::vector<Screen> screens;
  screens.push_back({build_menu(course), "Menu", [&](const media::Movie& m, int unit) {
                       const course::MenuPageRow& row = course::kMenuPageRows[static_cast<std::size_t>((unit - 1) / 10)];
                       const media::Placement* button = child(*m.symbol("Menu"), std::string(row.prefix) + std::to_string(unit - 1));
                       return button ? field_in(m, button->symbol, std::string(row.title_field)) : nullptr;
                     }});
  for (int page = 1; page <= 5; ++page)
    screens.push_back({build_unit_tab(course, page), "TabScreen",
                       [&](const media::Movie& m, int) { return field_in(m, "UnitText", "txt1"); }});

  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.built.path);
    const auto movie = parsed(screen.built);
    ASSERT_TRUE(movie);
    const media::Value& setting = movie->symbol(screen.clip)->settings.at(std::string(course::kUnitTitlesSetting));
    const course::AuthoredUnitTitles titles = course::read_unit_titles(setting);
    ASSERT_EQ(titles.problem, "");
    std::vector<media::TextGraphic> fields;
    for (int unit = 1; unit <= static_cast<int>(titles.titles.size()); ++unit) {
      const media::TextGraphic* field = screen.field(*movie, unit);
      ASSERT_NE(field, nullptr) << "unit " << unit;
      media::TextGraphic titled = *field;
      titled.text = titles.titles[static_cast<std::size_t>(unit - 1)];
      EXPECT_EQ(drawn.fault(titled), "") << titled.text;
      fields.push_back(titled);
    }
    EXPECT_EQ(second_lines(drawn, fields), std::vector<std::string>{});
  }
}

// The builder measures lines with SDL2_ttf's own measure, as the player's rasteriser breaks
// them: a line as wide as the measure says stays whole, one pixel narrower breaks. (The
// rasteriser itself at every size of every text would cost seconds a build.)
TEST_F(DrawnLines, TheBuildersMeasureBreaksLinesWhereThePlayerDoes) {
  const char* texts[] = {"helicopter", "butterfly", "swimsuit", "friends", "T-shirt", "ice cream",
                         "My Things / My Friends 1", "Here are the answers", "Wi", "fly"};
  for (const char* text : texts) {
    for (bool bold : {true, false}) {
      for (int pixels = 9; pixels <= 120; pixels += 7) {
        SCOPED_TRACE(std::string(text) + (bold ? " bold at " : " at ") + std::to_string(pixels) + " px");
        const int width = TextMeasure::andika().width(text, pixels, bold);
        media::TextGraphic field;
        field.text = text;
        field.size = pixels;
        field.bold = bold;
        field.width = width;
        EXPECT_TRUE(drawn.on_one_line(field, {pixels, 1}));
        field.width = width - 1;
        EXPECT_FALSE(drawn.on_one_line(field, {pixels, 1}));
      }
    }
  }
}

}  // namespace
