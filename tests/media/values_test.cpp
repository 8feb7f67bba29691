/*
 * Checks five small building blocks by direct calls: values of varying kind, colours, the log, the
 * class registry and line drawing. No stage, movie or thread is involved, and the tests share no
 * state, so each can be run or changed by itself.
 */
#include <gtest/gtest.h>

#include "media/behaviour.hpp"
#include "media/class_registry.hpp"
#include "media/color.hpp"
#include "media/drawing.hpp"
#include "media/log.hpp"
#include "media/value.hpp"

TEST(Values, AccessorsOfTheWrongKindGiveTheFallback) {
  const media::Value number(2.0), text("x"), truth(true), none;
  EXPECT_EQ(number.as_int(), 2);
  EXPECT_EQ(text.as_int(7), 7);
  // Kinds are not converted into each other: true is not read as 1, so the fallback comes back.
  EXPECT_EQ(truth.as_number(-1), -1);
  EXPECT_TRUE(number.as_bool(true));
  EXPECT_EQ(number.as_string(), "");
  EXPECT_TRUE(text.as_list().empty());
  EXPECT_TRUE(none.is_null());
  EXPECT_TRUE(text.as_strings().empty()) << "a single text is not a list";
}

TEST(Values, ListsReadAsTextsKeepOneEntryPerItem) {
  media::Value v(media::Value::List{"ch3", 1, 2.5, true, media::Value::List{}, -0.0, 100000000});
  // An empty list becomes an empty text instead of vanishing, so later items keep their positions.
  // Whole numbers get no decimal point or exponent, and negative zero loses its sign.
  EXPECT_EQ(v.as_strings(), (std::vector<std::string>{"ch3", "1", "2.5", "true", "", "0", "100000000"}));
}

TEST(Colors, OnlyHashHexColoursParse) {
  // No colour means the text must be refused. Six digits give full opacity; with eight, the last
  // two are the alpha, so 7f is 127.
  struct Case {
    std::string text;
    std::optional<media::Color> color;
  };
  const Case cases[] = {
      {"#ff8000", media::Color{255, 128, 0, 255}},
      {"#FF8000", media::Color{255, 128, 0, 255}},
      {"#0000007f", media::Color{0, 0, 0, 127}},
      {"ff8000", std::nullopt},
      {"#ff800", std::nullopt},
      {"#ff80000", std::nullopt},
      {"#gg8000", std::nullopt},
      {"#ff 000", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(media::Color::parse(c.text), c.color) << c.text;
  // Half of 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(media::Color::from_rgb(0x123456, 0.5), (media::Color{0x12, 0x34, 0x56, 128}));
  EXPECT_EQ(media::Color::from_rgb(0xff123456, 2), (media::Color{0x12, 0x34, 0x56, 255})) << "top byte ignored, alpha clamped";
}

TEST(Log, WritesOnlyWithASinkAndOnceMeansOnce) {
  media::Log log;
  std::vector<std::string> lines;
  // The line is not kept for a later sink: the list at the end doesn't hold it.
  log.line("lost: no sink yet");
  EXPECT_FALSE(log.enabled());
  log.set_sink([&](std::string_view l) { lines.emplace_back(l); });
  log.line("a");
  log.line("a");
  log.once("b");
  log.once("b");
  log.once("c");
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "a", "b", "c"}));
}

namespace {
struct Named : media::Behaviour {
  int tag = 0;
};
}  // namespace

TEST(ClassRegistry, CreatesKnownClassesAndNothingForOthers) {
  media::ClassRegistry r;
  r.add<Named>("Named");
  // A factory can set the object up before handing it over; the tag of 5 tells its result from a
  // plain Named, whose tag is 0.
  r.add("Tagged", [] {
    auto b = std::make_unique<Named>();
    b->tag = 5;
    return b;
  });
  EXPECT_TRUE(r.has("Named"));
  EXPECT_FALSE(r.has("named")) << "class names are matched exactly";
  EXPECT_NE(dynamic_cast<Named*>(r.create("Named").get()), nullptr);
  EXPECT_EQ(dynamic_cast<Named*>(r.create("Tagged").get())->tag, 5);
  EXPECT_EQ(r.create("Unknown"), nullptr);
}

TEST(Drawing, SegmentsNeedAStyleAndTheBoundsHoldTheirThickness) {
  media::Drawing d;
  d.move_to(5, 5);
  d.line_to(10, 10);  // no style yet: the pen moves, nothing is drawn
  EXPECT_TRUE(d.segments().empty());
  EXPECT_TRUE(d.bounds().empty());
  d.line_style(4, 0xff0000, 0.5);
  d.line_to(30, 10);
  d.line_to(30, 40);
  ASSERT_EQ(d.segments().size(), 2u);
  EXPECT_EQ(d.segments()[0].from.x, 10) << "the first segment starts where the pen was moved";
  EXPECT_EQ(d.segments()[0].color, (media::Color{255, 0, 0, 128}));
  EXPECT_EQ(d.segments()[1].from.y, 10);
  // The lines run from (10, 10) to (30, 10) to (30, 40). Half the thickness of 4 is added on each
  // side, giving 8 to 32 across and 8 to 42 down; the pen's unused start at (5, 5) doesn't count.
  media::Rect b = d.bounds();
  EXPECT_EQ(b.x, 8);
  EXPECT_EQ(b.y, 8);
  EXPECT_EQ(b.right(), 32);
  EXPECT_EQ(b.bottom(), 42);
  d.clear();
  EXPECT_TRUE(d.segments().empty());
  d.line_to(1, 1);
  EXPECT_TRUE(d.segments().empty()) << "clearing forgets the line style too";
}
