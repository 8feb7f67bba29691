#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "media/clip.hpp"
#include "media/sdl/software_canvas.hpp"
#include "media/compose/tint.hpp"
#include "media/compose/viewport.hpp"
#include "media/testing/driver.hpp"
#include "pixels.hpp"

namespace {

using media::sdl::SoftwareCanvas;
using sdl_test::near_colour;

// The render fixture: a white 400 x 300 stage on a dark background, with a red box at
// (20, 20, 100, 60), a blue button at (150, 20, 80, 60), the text "Cat" in (260, 20, 120, 60),
// an SVG dot at (20, 120, 60, 60), a blue PNG at (100, 120, 40, 40), a broken SVG at
// (160, 120, 60, 60), a half-clear red box at (300, 120, 40, 40) and a half-faded black box at
// (240, 120, 40, 40). Every case runs on both drawing paths: the compositor (the default
// window's) and the scene renderer (the GL window's code, on SDL's software renderer).
struct RenderFixture : ::testing::TestWithParam<SoftwareCanvas::Engine> {
  media::testing::Driver driver{std::string(COURSE_FIXTURES) + "/sdl/render"};
  media::Clip* root = nullptr;

  void SetUp() override {
    root = driver.open("main");
    ASSERT_NE(root, nullptr) << "the render fixture movie doesn't open";
  }
  media::Clip& child(const char* name) {
    media::Clip* c = root->child(name);
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
  // Draws the stage on a canvas of that size.
  std::unique_ptr<SoftwareCanvas> draw(int w = 400, int h = 300) {
    auto canvas = std::make_unique<SoftwareCanvas>(w, h, driver.package(), driver.stage().log(), GetParam());
    EXPECT_TRUE(canvas->ok());
    canvas->draw(driver.stage());
    return canvas;
  }
  int log_lines_with(const std::string& fragment) {
    return static_cast<int>(std::count_if(driver.log().begin(), driver.log().end(),
                                          [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
  }
};

TEST_P(RenderFixture, ShapesPicturesAndAlphaShowTheirColours) {
  auto c = draw();
  struct Case {
    const char* what;
    int x, y;
    std::uint32_t colour;
  } cases[] = {
      {"red box", 70, 50, 0xe03020},
      {"button", 190, 50, 0x40a0f0},
      {"SVG dot", 50, 150, 0x20c040},
      {"PNG", 120, 140, 0x0000ff},
      // cairo's premultiplied pixels, uploaded straight: half red over white is pink, not dark.
      {"half-clear red", 320, 140, 0xff7f7f},
      {"alpha 0.5 black over white", 260, 140, 0x808080},
      {"stage background", 390, 290, 0xffffff},
  };
  for (const auto& k : cases) EXPECT_TRUE(near_colour(c->pixel(k.x, k.y), k.colour)) << k.what;
}

TEST_P(RenderFixture, DimmedButtonKeepsSeventyPercent) {
  child("button").set_brightness(-0.3);
  auto c = draw();
  // 0.7 of #40a0f0.
  EXPECT_TRUE(near_colour(c->pixel(190, 50), 0x2d70a8));
  EXPECT_TRUE(near_colour(c->pixel(70, 50), 0xe03020)) << "brightness stays on its own clip";
}

TEST_P(RenderFixture, BrightnessComposesDownTheTree) {
  // The root's -0.5 and the button's -0.3 leave 0.35 of the button's colour; a lightened clip
  // moves towards white.
  root->set_brightness(-0.5);
  child("button").set_brightness(-0.3);
  child("box").set_brightness(0.5);
  auto c = draw();
  EXPECT_TRUE(near_colour(c->pixel(190, 50), 0x163854));
  // #e03020 half way to white is #f0988f; then the root halves it.
  EXPECT_TRUE(near_colour(c->pixel(70, 50), 0x784c48));
}

TEST_P(RenderFixture, LineLayerDrawsItsColourAlongTheSegment) {
  media::Drawing& d = child("lines").drawing();
  d.line_style(6, 0x00ff00, 1);
  d.move_to(20, 250);
  d.line_to(380, 250);
  d.line_style(2, 0xff00ff, 0.5);
  d.move_to(200, 200);
  d.line_to(200, 280);
  auto c = draw();
  EXPECT_TRUE(near_colour(c->pixel(100, 250), 0x00ff00));
  EXPECT_TRUE(near_colour(c->pixel(100, 246), 0xffffff)) << "a 6 px line ends 3 px from its middle";
  EXPECT_TRUE(near_colour(c->pixel(200, 220), 0xff7fff)) << "alpha 0.5 magenta over white";
  d.clear();
  auto after = draw();
  EXPECT_TRUE(near_colour(after->pixel(100, 250), 0xffffff)) << "a cleared layer draws nothing";
}

TEST_P(RenderFixture, APolygonFollowsItsFillRule) {
  // A five-pointed star drawn in one line: its middle is inside by the nonzero rule only.
  media::ShapeGraphic star;
  star.kind = media::ShapeGraphic::Kind::Polygon;
  star.fill = media::Color{0, 0, 0, 255};
  for (int i = 0; i < 5; ++i) {
    double a = -M_PI / 2 + i * 4 * M_PI / 5;
    star.points.push_back({50 + 48 * std::cos(a), 50 + 48 * std::sin(a)});
  }
  auto clip = driver.stage().create_clip();
  clip->set_position(280, 190);
  root->add_child(clip);
  for (bool even_odd : {false, true}) {
    star.even_odd = even_odd;
    clip->set_graphic(std::make_shared<media::Graphic>(star));
    auto c = draw();
    EXPECT_TRUE(near_colour(c->pixel(330, 240), even_odd ? 0xffffff : 0x000000)) << "even-odd " << even_odd;
    EXPECT_TRUE(near_colour(c->pixel(330, 200), 0x000000)) << "a point of the star, even-odd " << even_odd;
  }
}

TEST_P(RenderFixture, TextShowsTheTextCodeGaveIt) {
  auto ink = [](const SoftwareCanvas& c) {
    int dark = 0;
    for (int y = 20; y < 80; ++y)
      for (int x = 260; x < 380; ++x)
        if ((c.pixel(x, y) & 0xff) < 0x80) ++dark;
    return dark;
  };
  auto cat = draw();
  const int cat_ink = ink(*cat);
  EXPECT_GT(cat_ink, 50) << "the label's text shows in its box";
  child("label").set_text("Elephants");
  auto longer = draw();
  EXPECT_GT(ink(*longer), cat_ink) << "a longer text draws more ink";
  child("label").set_text("");
  EXPECT_EQ(ink(*draw()), 0) << "an emptied field draws nothing";
}

TEST_P(RenderFixture, HiddenAndClearClipsDrawNothing) {
  child("box").set_visible(false);
  child("button").set_alpha(0);
  auto c = draw();
  EXPECT_TRUE(near_colour(c->pixel(70, 50), 0xffffff));
  EXPECT_TRUE(near_colour(c->pixel(190, 50), 0xffffff));
}

TEST_P(RenderFixture, BrokenPictureDrawsNothingAndIsLoggedOnce) {
  auto c = draw();
  draw();
  EXPECT_TRUE(near_colour(c->pixel(190, 150), 0xffffff));
  EXPECT_EQ(log_lines_with("pics/broken.svg"), 1);
}

TEST_P(RenderFixture, LargerOutputScalesTheStageSharplyWithBars) {
  // 400 x 300 into 800 x 700: scale 2, bars of 50 px above and below.
  auto c = draw(800, 700);
  EXPECT_TRUE(near_colour(c->pixel(400, 20), 0x203040)) << "bar in the background colour";
  EXPECT_TRUE(near_colour(c->pixel(400, 680), 0x203040));
  EXPECT_TRUE(near_colour(c->pixel(140, 150), 0xe03020));
  // The box starts at output x 40: drawn at the output's scale, its first column is pure red,
  // where a stretched small texture would blur into the white beside it.
  EXPECT_TRUE(near_colour(c->pixel(40, 150), 0xe03020));
  EXPECT_TRUE(near_colour(c->pixel(39, 150), 0xffffff));
}

TEST_P(RenderFixture, ScaleTweensDoNotPileUpTextures) {
  auto canvas = std::make_unique<SoftwareCanvas>(400, 300, driver.package(), driver.stage().log(), GetParam());
  canvas->draw(driver.stage());
  const std::size_t still = canvas->cached_rasters();
  for (int i = 1; i <= 60; ++i) {
    child("button").set_scale_x(1 + i / 60.0);
    canvas->draw(driver.stage());
  }
  EXPECT_LE(canvas->cached_rasters(), still + 1)
      << "the scales a clip passed through are dropped once it has moved on";
}

INSTANTIATE_TEST_SUITE_P(BothPaths, RenderFixture,
                         ::testing::Values(SoftwareCanvas::Engine::Compositor, SoftwareCanvas::Engine::Renderer),
                         [](const auto& param_info) {
                           return param_info.param == SoftwareCanvas::Engine::Compositor ? "Compositor" : "Renderer";
                         });

TEST(Viewport, FitsTheStageKeepingItsProportions) {
  struct Case {
    int sw, sh, ow, oh;
    double scale, x, y;
  } cases[] = {
      {400, 300, 800, 700, 2, 0, 50},
      {1280, 720, 1920, 1200, 1.5, 0, 60},
      {1280, 720, 1920, 1080, 1.5, 0, 0},
      {1280, 720, 1024, 768, 0.8, 0, 96},
      {640, 480, 1920, 1080, 2.25, 240, 0},
  };
  for (const auto& k : cases) {
    auto v = media::Viewport::fit(k.sw, k.sh, k.ow, k.oh);
    EXPECT_DOUBLE_EQ(v.scale, k.scale) << k.ow << "x" << k.oh;
    EXPECT_DOUBLE_EQ(v.x, k.x);
    EXPECT_DOUBLE_EQ(v.y, k.y);
    auto p = v.to_stage({k.x + k.sw * k.scale / 2, k.y + k.sh * k.scale / 2});
    EXPECT_DOUBLE_EQ(p.x, k.sw / 2.0) << "the output's stage centre maps back to the stage's";
    EXPECT_DOUBLE_EQ(p.y, k.sh / 2.0);
  }
}

TEST(Tint, BrightnessAsAColourTransform) {
  struct Case {
    double brightness;
    std::uint32_t in, out;
  } cases[] = {
      {0, 0xff336699, 0xff336699},   {-0.3, 0xff6496c8, 0xff46698c},
      {-1, 0x80ffffff, 0x80000000},  {1, 0x40000000, 0x40ffffff},
      {0.5, 0xff000000, 0xff808080}, {-7, 0xffffffff, 0xff000000},
  };
  for (const auto& k : cases)
    EXPECT_EQ(media::Tint::of_brightness(k.brightness).apply(k.in), k.out) << k.brightness;
}

}  // namespace

namespace {

// A cover over the whole stage, added by code on top of everything.
std::shared_ptr<media::Clip> add_cover(media::testing::Driver& driver, const char* colour, double alpha) {
  auto cover = driver.stage().create_clip();
  media::ShapeGraphic rect;
  rect.width = 400;
  rect.height = 300;
  rect.fill = media::Color::parse(colour);
  cover->set_graphic(std::make_shared<const media::Graphic>(rect));
  cover->set_alpha(alpha);
  driver.stage().root().add_child(cover);
  return cover;
}

TEST_P(RenderFixture, ACoverHidesWhatLiesBelowOnlyWhenOpaque) {
  add_cover(driver, "#000000", 0.5);
  auto half = draw();
  EXPECT_TRUE(near_colour(half->pixel(70, 50), 0x701810)) << "the red box shows through a half-clear cover";
  add_cover(driver, "#336699", 1);
  auto full = draw(800, 700);
  EXPECT_TRUE(near_colour(full->pixel(140, 150), 0x336699)) << "an opaque cover is all that shows";
  EXPECT_TRUE(near_colour(full->pixel(400, 20), 0x203040)) << "the bars stay";
}

}  // namespace
