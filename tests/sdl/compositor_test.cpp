/*
 * Draws a small stage on a software canvas that keeps its pixels from one frame to the next and
 * repaints the rectangles that changed, then holds the picture against one drawn in full. SetUp()
 * writes two movies and opens the main one through a Driver; a test changes clips on its stage and
 * calls draw(), which returns the rectangles it repainted. Damage collects between draws, so each
 * draw() answers for the changes since the one before. The scene tests run at two output sizes,
 * and DamageRegion, which merges rectangles, is tested by itself at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "media/clip.hpp"
#include "media/loader_slot.hpp"
#include "media/compose/damage_region.hpp"
#include "media/sdl/software_canvas.hpp"
#include "media/testing/driver.hpp"

namespace {

namespace fs = std::filesystem;
using media::DamageRegion;
using media::PixelRect;
using media::sdl::SoftwareCanvas;

// An ofstream creates a file but not its folders, so those come first. The unnamed stream is
// closed at the end of its statement, which leaves the text on disk for whoever opens the file
// next.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A 400 x 300 stage written by the test: a white ground, a big rounded panel (drawn as nine
// slices), a ball picture, a stroked ring, a title, a clip of three frames and an empty holder for a slot; and a page movie to load.
struct CompositorScene : ::testing::TestWithParam<std::pair<int, int>> {
  fs::path dir;
  std::unique_ptr<media::testing::Driver> driver;
  media::Clip* root = nullptr;

  void SetUp() override {
    // The process id keeps test processes that run at once out of each other's folder. Within one
    // process the tests share the name, so TearDown() has to remove the folder each time.
    dir = fs::temp_directory_path() / ("compositor-" + std::to_string(::getpid()));
    write(dir / "pics/ball.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="18" fill="#e04080"/></svg>)");
    // The panel sits at 70.3, 110.6, so its edges fall between pixels. Blinker stops at its first
    // frame, so the ticks that drive the tweens leave it alone until a step calls show_frame().
    write(dir / "main.movie", R"({
  "format": "course-movie", "version": 1,
  "stage": { "width": 400, "height": 300, "fps": 24, "background": "#203040" },
  "root": "Root",
  "symbols": {
    "Root": { "children": [
      { "shape": { "type": "rect", "width": 400, "height": 300, "fill": "#ffffff" } },
      { "name": "panel", "shape": { "type": "rect", "width": 260, "height": 150, "radius": 20, "fill": "#fff0c0", "stroke": "#a06020", "stroke_width": 3 }, "x": 70.3, "y": 110.6 },
      { "name": "ring", "shape": { "type": "ellipse", "width": 90, "height": 60, "fill": "#40c0a0", "stroke": "#102030", "stroke_width": 4 }, "x": 90, "y": 40 },
      { "name": "ball", "image": { "path": "pics/ball.svg", "width": 40, "height": 40 }, "x": 30, "y": 30 },
      { "name": "title", "text": { "text": "Hello", "size": 36, "color": "#202020", "width": 160, "height": 50, "align": "center" }, "x": 200, "y": 20 },
      { "name": "blinker", "symbol": "Blinker", "x": 280, "y": 180 },
      { "name": "holder", "symbol": "Empty", "x": 40, "y": 150 }
    ] },
    "Blinker": { "frames": 3, "stop": [1], "children": [
      { "shape": { "type": "rect", "width": 50, "height": 50, "fill": "#f0a000" }, "frames": [1, 1] },
      { "shape": { "type": "ellipse", "width": 50, "height": 50, "fill": "#2060f0" }, "frames": [2, 3] },
      { "shape": { "type": "rect", "width": 20, "height": 20, "fill": "#00000080" }, "x": 30, "y": 30, "frames": [3, 3] }
    ] },
    "Empty": { }
  }
})");
    write(dir / "page.movie", R"({
  "format": "course-movie", "version": 1, "root": "Page",
  "symbols": { "Page": { "children": [
    { "shape": { "type": "rect", "width": 120, "height": 80, "radius": 10, "fill": "#8040c0" } },
    { "image": { "path": "pics/ball.svg", "width": 40, "height": 40 }, "x": 60, "y": 30, "alpha": 0.7 }
  ] } }
})");
    driver = std::make_unique<media::testing::Driver>(dir);
    root = driver->open("main");
    ASSERT_NE(root, nullptr);
  }
  void TearDown() override {
    driver.reset();
    fs::remove_all(dir);
  }
  media::Clip& child(const char* name) { return *root->child(name); }
  // Each call gives a new canvas with no earlier pixels or rasters, so its first draw() paints the
  // whole output. The check is an EXPECT because gtest's ASSERT macros need a function that
  // returns void.
  std::unique_ptr<SoftwareCanvas> canvas() {
    auto [w, h] = GetParam();
    auto c = std::make_unique<SoftwareCanvas>(w, h, driver->package(), driver->stage().log());
    EXPECT_TRUE(c->ok());
    return c;
  }
  // The first pixel where two drawings differ, or "" when they are the same.
  static std::string first_difference(const SoftwareCanvas& a, const SoftwareCanvas& b) {
    // The size of a sets the loops, so b must be at least as large. The message calls a the one
    // drawn in parts, so the order of the arguments matters.
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) {
          char buf[96];
          std::snprintf(buf, sizeof buf, "at %d,%d: %06x drawn in parts, %06x drawn whole", x, y, a.pixel(x, y),
                        b.pixel(x, y));
          return buf;
        }
    return "";
  }
};

TEST_P(CompositorScene, RedrawingWhatChangedGivesTheSamePixelsAsDrawingAll) {
  auto& stage = driver->stage();
  // Kept outside the steps because a later step needs what an earlier one made: the added clip is
  // removed two steps on, and the slot is unloaded in the step after it loads.
  std::shared_ptr<media::Clip> added;
  std::shared_ptr<media::LoaderSlot> slot;
  auto tween_title = [&] {
    media::TweenRequest grow;
    grow.to = {{media::TweenProperty::ScaleX, 1.6}, {media::TweenProperty::ScaleY, 1.6}, {media::TweenProperty::X, 160}};
    grow.seconds = 0.5;
    stage.tweens().add(root->child_ptr("title"), grow);
  };
  // Steps build on one another: each starts from the scene the one before left, so moving or
  // dropping one changes what the later ones test. The ticks given to a tween must outlast it: at
  // 24 frames a second the panel's 0.25 s is 6 frames, and it gets 1 + 8 ticks.
  std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"nothing yet", [] {}},
      {"move the ball", [&] { child("ball").set_position(150, 120); }},
      {"move the panel", [&] { child("panel").set_position(60.7, 100.2); }},
      {"fade the panel", [&] { child("panel").set_alpha(0.6); }},
      {"dim the panel", [&] { child("panel").set_brightness(-0.3); }},
      {"start a scale tween of the panel", [&] {
         media::TweenRequest squash;
         squash.to = {{media::TweenProperty::ScaleX, 1.3}, {media::TweenProperty::ScaleY, 0.8}};
         squash.seconds = 0.25;
         stage.tweens().add(root->child_ptr("panel"), squash);
         driver->tick();
       }},
      {"panel tween to its end", [&] { driver->tick(8); }},
      {"move the panel half off the stage", [&] { child("panel").set_position(250, -60); }},
      {"fade the ring", [&] { child("ring").set_alpha(0.4); }},
      {"dim the ring", [&] { child("ring").set_brightness(-0.4); }},
      {"start a scale tween of the title", [&] { tween_title(); driver->tick(); }},
      {"tween on", [&] { driver->tick(3); }},
      {"tween to its end", [&] { driver->tick(12); }},
      // A roll-out's shrink, drawn at every frame of it as the window draws them, then at rest.
      {"shrink the title back", [&] {
         media::TweenRequest shrink;
         shrink.to = {{media::TweenProperty::ScaleX, 1.0}, {media::TweenProperty::ScaleY, 1.0}, {media::TweenProperty::X, 40}};
         shrink.seconds = 0.3;
         // This easing overshoots: the scale dips under 1.0 and x passes 40 before both settle, so
         // the title doesn't simply close in on its final place.
         shrink.easing = "easeOutBack";
         stage.tweens().add(root->child_ptr("title"), shrink);
         driver->tick();
       }},
      {"shrinking, frame 2", [&] { driver->tick(); }},
      {"shrinking, frame 3", [&] { driver->tick(); }},
      {"shrinking, frame 4", [&] { driver->tick(); }},
      {"shrinking, frame 5", [&] { driver->tick(); }},
      {"shrinking, frame 6", [&] { driver->tick(); }},
      {"shrunk, at rest", [&] { driver->tick(12); }},
      {"add a child", [&] {
         added = stage.create_clip();
         media::ShapeGraphic s;
         s.kind = media::ShapeGraphic::Kind::Ellipse;
         s.width = 70;
         s.height = 70;
         s.fill = media::Color::parse("#a0e020");
         added->set_graphic(std::make_shared<const media::Graphic>(s));
         // With size 70 it spans 120 to 190 by 100 to 170. The ball, moved to 150, 120 and 40
         // wide, lies inside that, so raising it in the next step changes pixels.
         added->set_position(120, 100);
         root->add_child(added);
       }},
      {"raise the ball above it", [&] { root->add_child(root->child_ptr("ball")); }},
      {"remove the added child", [&] { root->remove_child(added.get()); }},
      {"show frame 2", [&] { child("blinker").show_frame(2); }},
      {"show frame 3", [&] { child("blinker").show_frame(3); }},
      {"hide the title", [&] { child("title").set_visible(false); }},
      {"show it with other text", [&] {
         child("title").set_visible(true);
         child("title").set_text("Hi");
       }},
      {"draw a line", [&] {
         auto& d = child("holder").drawing();
         d.line_style(5, 0x3030f0, 1);
         d.move_to(0, 0);
         d.line_to(200, 100);
       }},
      {"load a movie into a slot", [&] {
         slot = stage.create_loader_slot("");
         slot->set_position(100, 20);
         child("holder").add_child(slot);
         slot->load("page");
         driver->settle();
       }},
      {"unload the slot", [&] { slot->unload_and_stop(); }},
      {"mirror the ball", [&] { child("ball").set_scale_x(-1.5); }},
      {"move it half off the stage", [&] { child("ball").set_position(390, 280); }},
  };
  auto partial = canvas();
  partial->draw(stage);
  int drawn_in_part = 0;
  const std::int64_t all = std::int64_t{partial->width()} * partial->height();
  for (const auto& [what, step] : steps) {
    step();
    std::int64_t area = 0;
    for (const auto& r : partial->draw(stage)) area += r.area();
    // Half of the 400 x 300 output is 60,000 pixels. A step that repaints nothing, as "nothing
    // yet" should, isn't counted either, so idle draws can't raise the total.
    if (area > 0 && area < all / 2) ++drawn_in_part;
    EXPECT_TRUE(partial->draw(stage).empty()) << what << ": a second draw finds nothing to do";
    if (stage.tweens().active()) {
      // While a tween runs, a raster made at another of its scales may be drawn scaled (that is
      // what keeps a tween from rasterising at every frame), so a fresh canvas may differ by
      // design: the frame is held against the same canvas redrawn whole, where whatever the
      // damage missed (a ghost of a bigger frame) would show.
      std::vector<std::uint32_t> drawn;
      for (int y = 0; y < partial->height(); ++y)
        for (int x = 0; x < partial->width(); ++x) drawn.push_back(partial->pixel(x, y));
      partial->compositor()->damage_all();
      partial->draw(stage);
      // The old pixels were stored row by row, so at follows the same loops to pair each new pixel
      // with its old one.
      std::size_t at = 0, differ = 0;
      for (int y = 0; y < partial->height(); ++y)
        for (int x = 0; x < partial->width(); ++x) differ += partial->pixel(x, y) != drawn[at++];
      EXPECT_EQ(differ, 0u) << what << ": pixels the damage missed";
    } else {
      // At rest, the picture is the one a fresh canvas draws, whatever came before.
      auto whole = canvas();
      whole->draw(stage);
      EXPECT_EQ(first_difference(*partial, *whole), "") << what;
    }
  }
  EXPECT_GE(drawn_in_part, 12) << "most steps redraw a small part of the output";
}

// The largest difference of a colour channel between two drawings, and where it is.
std::pair<int, std::string> largest_difference(const SoftwareCanvas& a, const SoftwareCanvas& b) {
  std::pair<int, std::string> most{0, ""};
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
      for (int shift : {0, 8, 16}) {
        // The casts to int matter: an unsigned difference would wrap whenever q's channel is the
        // larger. For 0x3070d0 against 0x3072d0 the result is 2, found at shift 8.
        const int d = std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff));
        if (d > most.first) {
          char buf[96];
          std::snprintf(buf, sizeof buf, "at %d,%d: %06x sliced, %06x whole", x, y, p, q);
          most = {d, buf};
        }
      }
    }
  return most;
}

TEST_P(CompositorScene, ANineSlicedShapeLooksAsDrawnWhole) {
  struct Case {
    const char* what;
    media::ShapeGraphic::Kind kind;
    double width, height, radius;
    const char* fill;     // "" for none
    const char* stroke;   // "" for none
    double stroke_width, x, y, alpha;
    // Whether the shape is expected to be sliced. The raster bytes have to tell, since the two
    // pictures are meant to look alike either way.
    bool sliced;
  } cases[] = {
      {"a rounded fill", media::ShapeGraphic::Kind::Rect, 300, 200, 24, "#3070d0", "", 0, 50, 40, 1, true},
      {"a rounded fill and stroke off whole pixels", media::ShapeGraphic::Kind::Rect, 280.5, 170.25, 18, "#fff8e7",
       "#804020", 5, 60.4, 70.7, 1, true},
      {"a stroke only", media::ShapeGraphic::Kind::Rect, 300, 220, 30, "", "#20a040", 8, 40, 30, 1, true},
      {"a square rectangle with a stroke", media::ShapeGraphic::Kind::Rect, 320, 180, 0, "#e0e0ff", "#000000", 2, 30.5,
       50.5, 1, true},
      {"a translucent fill faded", media::ShapeGraphic::Kind::Rect, 300, 200, 40, "#c0402080", "", 0, 45, 45, 0.5, true},
      {"a pill: the radius is half the height", media::ShapeGraphic::Kind::Rect, 360, 120, 200, "#a040c0", "", 0, 20,
       90, 1, true},
      {"an ellipse stays whole", media::ShapeGraphic::Kind::Ellipse, 300, 200, 0, "#3070d0", "", 0, 50, 40, 1, false},
      {"a small rounded one stays whole", media::ShapeGraphic::Kind::Rect, 90, 60, 10, "#3070d0", "", 0, 50, 40, 1,
       false},
  };
  auto& stage = driver->stage();
  child("panel").set_visible(false);   // the scene's own sliced shape would count in the bytes
  for (const auto& k : cases) {
    auto clip = stage.create_clip();
    media::ShapeGraphic s;
    s.kind = k.kind;
    s.width = k.width;
    s.height = k.height;
    s.radius = k.radius;
    // An empty string starts with its closing NUL, so this test skips the parsing and the shape
    // keeps its default fill.
    if (*k.fill) s.fill = media::Color::parse(k.fill);
    if (*k.stroke) s.stroke = media::Color::parse(k.stroke);
    s.stroke_width = k.stroke_width;
    clip->set_graphic(std::make_shared<const media::Graphic>(s));
    clip->set_position(k.x, k.y);
    clip->set_alpha(k.alpha);
    root->add_child(clip);
    auto sliced = canvas();
    sliced->draw(stage);
    auto whole = canvas();
    // Has to come before the first draw, because rasters are made while drawing.
    whole->compositor()->slice_big_shapes(false);
    whole->draw(stage);
    const auto [most, where] = largest_difference(*sliced, *whole);
    // A difference of 2 out of 255 in a channel leaves room for rounding but not for a visible
    // seam between slices.
    EXPECT_LE(most, 2) << k.what << ": " << where;
    // The totals cover every raster the canvas holds. The rest of the scene counts the same on
    // both sides, so a difference comes from this shape; that is also why the clip is removed
    // before the next case.
    const auto sliced_bytes = sliced->compositor()->rasters().bytes();
    const auto whole_bytes = whole->compositor()->rasters().bytes();
    if (k.sliced)
      EXPECT_LT(sliced_bytes, whole_bytes) << k.what << ": the small raster takes less than the whole one";
    else
      EXPECT_EQ(sliced_bytes, whole_bytes) << k.what;
    root->remove_child(clip.get());
  }
}

TEST_P(CompositorScene, AStillScreenDrawsNothingAndAnExposeDrawsAll) {
  auto c = canvas();
  const PixelRect all{0, 0, c->width(), c->height()};
  EXPECT_EQ(c->draw(driver->stage()), std::vector<PixelRect>{all}) << "the first frame is drawn whole";
  EXPECT_TRUE(c->draw(driver->stage()).empty()) << "nothing changed: nothing is drawn";
  // Button mode alters no pixels and the x written is the one already there, so neither may cause
  // a repaint.
  child("ball").set_button_mode(true);
  child("ball").set_x(child("ball").x());
  EXPECT_TRUE(c->draw(driver->stage()).empty()) << "a change that shows nowhere draws nothing";
  c->compositor()->damage_all();
  EXPECT_EQ(c->draw(driver->stage()), std::vector<PixelRect>{all}) << "an expose redraws everything";
}

// The white ground covers the whole stage, so the background is filled only in the bars beside
// it (620 x 480 has bars above and below the 4:3 stage; 400 x 300 none), on every frame.
TEST_P(CompositorScene, TheGroundHidesTheBackgroundAndTheBarsShowIt) {
  auto c = canvas();
  // For 620 x 480 the scale is the smaller of 1.55 and 1.6, the stage is 465 high, and top is 7.5
  // cut to 7. In both sizes the width sets the scale, so there are no side bars and at_stage()
  // needs no horizontal offset.
  const double scale = std::min(c->width() / 400.0, c->height() / 300.0);
  const int top = static_cast<int>((c->height() - 300 * scale) / 2);
  auto at_stage = [&](double x, double y) {
    return c->pixel(static_cast<int>(x * scale), top + static_cast<int>(y * scale));
  };
  for (const char* step : {"first frame", "after the ball moved"}) {
    c->draw(driver->stage());
    EXPECT_EQ(at_stage(395, 290), 0xffffffu) << step << ": the ground, in a corner of the stage";
    EXPECT_EQ(at_stage(50, 50), std::string(step) == "first frame" ? 0xe04080u : 0xffffffu) << step << ": the ball's first place";
    if (top > 0) {
      EXPECT_EQ(c->pixel(c->width() / 2, 0), 0x203040u) << step << ": the bar above the stage";
      EXPECT_EQ(c->pixel(c->width() / 2, c->height() - 1), 0x203040u) << step << ": the bar below it";
    }
    // Moved after the checks, so the first pass finds the ball around its old centre, 50, 50, and
    // the second finds the white ground there.
    child("ball").set_position(150, 120);
  }
}

TEST_P(CompositorScene, AMovingPictureRedrawsItsOldAndNewPlaces) {
  auto c = canvas();
  c->draw(driver->stage());
  const double scale = c->viewport(driver->stage()).scale;
  // Each case starts where the one before left the ball. From 30, 30 to 36, 34 the two 40 x 40
  // places share a box of 46 x 44, hence one rectangle within the limit of 50. The limit is
  // multiplied by the scale because the rectangles are in output pixels.
  struct Case {
    const char* what;
    double x, y;
    std::size_t rects;
  } cases[] = {
      {"a small step: one rectangle over both places", 36, 34, 1},
      {"far away: two rectangles", 300, 240, 2},
      {"back again", 30, 30, 2},
  };
  for (const auto& k : cases) {
    child("ball").set_position(k.x, k.y);
    const auto rects = c->draw(driver->stage());
    ASSERT_EQ(rects.size(), k.rects) << k.what;
    for (const auto& r : rects) {
      EXPECT_LE(r.w, 50 * scale) << k.what;
      EXPECT_LE(r.h, 50 * scale) << k.what;
    }
  }
}

TEST_P(CompositorScene, TextKeepsItsRasterThroughAScaleTween) {
  auto c = canvas();
  c->draw(driver->stage());
  // Read after the first draw, so the raster made at the starting scale isn't counted.
  const auto before = c->compositor()->rasters().rasterised();
  media::TweenRequest grow;
  grow.to = {{media::TweenProperty::ScaleX, 2}, {media::TweenProperty::ScaleY, 2}};
  grow.seconds = 1;
  driver->stage().tweens().add(root->child_ptr("title"), grow);
  // At 24 frames a second the one-second tween takes 24 ticks, so 30 leave a few at rest for the
  // canvas to settle at the final scale.
  for (int i = 0; i < 30; ++i) {
    driver->tick();
    c->draw(driver->stage());
  }
  EXPECT_EQ(child("title").scale_x(), 2) << "the tween has ended";
  EXPECT_LE(c->compositor()->rasters().rasterised() - before, 2u)
      << "one raster at the end scale serves the whole tween";
  auto whole = canvas();
  whole->draw(driver->stage());
  EXPECT_EQ(first_difference(*c, *whole), "") << "after the tween the text is as sharp as drawn afresh";
}

INSTANTIATE_TEST_SUITE_P(TwoScales, CompositorScene,
                         ::testing::Values(std::pair{400, 300}, std::pair{620, 480}),
                         [](const auto& param_info) {
                           // gtest accepts only letters, digits and underscores in such a name,
                           // hence "400x300". That size has scale 1 and no bars; the other has a
                           // fractional scale of 1.55 and bars.
                           return std::to_string(param_info.param.first) + "x" + std::to_string(param_info.param.second);
                         });

TEST(DamageRegion, MergesIntoAFewRectanglesWithinTheOutput) {
  const PixelRect out{0, 0, 1000, 800};
  // Rectangles are x, y, width, height, and the lists are compared in order. In the overlapping
  // case 10 to 50 and 30 to 70 join as 10 to 70, a side of 60. The cut one spans -20 to 80 by 790
  // to 890, of which 0 to 80 by 790 to 800 is left. The last pair merges across a gap of 2 pixels,
  // so touching isn't required.
  struct Case {
    const char* what;
    std::vector<PixelRect> added;
    std::vector<PixelRect> merged;
  } cases[] = {
      {"far apart stay apart", {{10, 10, 40, 40}, {500, 500, 40, 40}}, {{10, 10, 40, 40}, {500, 500, 40, 40}}},
      {"overlapping become one", {{10, 10, 40, 40}, {30, 30, 40, 40}}, {{10, 10, 60, 60}}},
      {"one inside another adds nothing", {{10, 10, 100, 100}, {20, 20, 10, 10}}, {{10, 10, 100, 100}}},
      {"cut to the output", {{-20, 790, 100, 100}}, {{0, 790, 80, 10}}},
      {"outside the output is nothing", {{1200, 10, 40, 40}}, {}},
      {"side by side become their box", {{0, 0, 50, 50}, {52, 0, 50, 50}}, {{0, 0, 102, 50}}},
  };
  for (const auto& k : cases) {
    DamageRegion d(out);
    for (const auto& r : k.added) d.add(r);
    EXPECT_EQ(d.rects(), k.merged) << k.what;
  }
  DamageRegion many(out);
  // Eight columns 120 apart and five rows 150 apart, all within the output, leave gaps of at least
  // 110 pixels. Nothing overlaps at the start, so the cap on the count is what forces the merging.
  for (int i = 0; i < 40; ++i) many.add({(i % 8) * 120, (i / 8) * 150, 10, 10});
  EXPECT_LE(many.rects().size(), DamageRegion::kMaxRects) << "many small rectangles become a few";
  for (std::size_t i = 0; i < many.rects().size(); ++i)
    for (std::size_t j = i + 1; j < many.rects().size(); ++j)
      EXPECT_FALSE(many.rects()[i].overlaps(many.rects()[j])) << "merged rectangles never overlap";
}

}  // namespace
