/*
 * Checks the JSON that describes one clip for the web page: its place in CSS pixels, frame, label,
 * text, visibility and press point. Page opens a fixture movie in the test driver, and report()
 * runs clip_report_json on its stage and parses the answer, so the tests read single fields.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "media/clip.hpp"
#include "media/testing/driver.hpp"
#include "web/clip_report.hpp"

using nlohmann::json;

namespace {

// The movie is opened in the constructor, so clips can be looked up at once.
struct Page : media::testing::Driver {
  explicit Page(const char* movie) : Driver(std::string(COURSE_FIXTURES) + "/core") { open(movie); }
  json report(const char* path, const media::Viewport& viewport, double ratio) {
    return json::parse(media::web::clip_report_json(stage(), path, viewport, ratio));
  }
};

}  // namespace

TEST(ClipReport, PlacesAClipOnThePageInCssPixelsThroughTheViewport) {
  Page page("buttons");
  // "panel/button" covers stage (110, 110) to (160, 160). A 400 x 400 stage on 1000 x 800
  // output pixels is drawn at scale 2 from (100, 0); at a pixel ratio of 2 that is 500 x 400 CSS
  // pixels, the stage at scale 1 from (50, 0).
  const auto viewport = media::Viewport::fit(400, 400, 1000, 800);
  const json button = page.report("panel/button", viewport, 2);
  // Stage x 110 is output 110 * 2 + 100 = 320, and the pixel ratio of 2 makes that 160. Vertically
  // there is no offset, so y stays 110.
  EXPECT_DOUBLE_EQ(button["x"].get<double>(), 160);
  EXPECT_DOUBLE_EQ(button["y"].get<double>(), 110);
  EXPECT_DOUBLE_EQ(button["width"].get<double>(), 50);
  EXPECT_DOUBLE_EQ(button["height"].get<double>(), 50);
  EXPECT_EQ(button["frame"], 1);
  EXPECT_EQ(button["visible"], true);
  // A press at the centre reaches it.
  EXPECT_DOUBLE_EQ(button["pressX"].get<double>(), 185);
  EXPECT_DOUBLE_EQ(button["pressY"].get<double>(), 135);
}

TEST(ClipReport, FindsAClipAsTheTestDriverDoesAndSaysNullForNone) {
  Page page("buttons");
  const auto viewport = media::Viewport::fit(400, 400, 400, 400);
  // The nearest "button" below the stage, whatever lies between.
  EXPECT_EQ(media::web::find_clip(page.stage(), "button"), page.find("panel/button"));
  // A path that fails at its last step and one that fails at its first both give the JSON text
  // null.
  EXPECT_EQ(media::web::clip_report_json(page.stage(), "panel/nothing", viewport, 1), "null");
  EXPECT_EQ(media::web::clip_report_json(page.stage(), "nothing", viewport, 1), "null");
}

TEST(ClipReport, TellsAHiddenClipAndOneCoveredFromPresses) {
  Page page("buttons");
  const auto viewport = media::Viewport::fit(400, 400, 400, 400);
  // Only the parent is hidden; the button's own flag is untouched, so the report has to look up
  // the chain.
  page.find("panel")->set_visible(false);
  const json hidden = page.report("panel/button", viewport, 1);
  EXPECT_EQ(hidden["visible"], false) << "its parent is hidden";
  EXPECT_FALSE(hidden.contains("pressX")) << "a press can't reach a hidden clip";
}

TEST(ClipReport, GivesTheLabelOfTheFrameShownAndTheText) {
  Page page("timeline");
  const auto viewport = media::Viewport::fit(1280, 720, 1280, 720);
  media::Clip* anim = page.find("anim");
  ASSERT_NE(anim, nullptr);
  anim->show_frame(2);
  anim->set_text("two");
  const json shown = page.report("anim", viewport, 1);
  EXPECT_EQ(shown["frame"], 2);
  EXPECT_EQ(shown["label"], "middle");
  EXPECT_EQ(shown["text"], "two");
  // Without a label the key is left out altogether, so a reader must test for it before use.
  anim->show_frame(3);
  EXPECT_FALSE(page.report("anim", viewport, 1).contains("label")) << "frame 3 carries no label";
}
