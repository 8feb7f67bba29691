/*
 * Checks media::read_movie, which turns a movie's JSON text into symbols, placements and a list of
 * assets. Mistakes come out in two ways: some stop the movie with an error that names the place,
 * others give a warning and drop or trim just the part concerned. Tests wrap a fragment of JSON
 * with movie_with() or with_root(), then read it through read_good() when it must succeed or
 * read() when the error matters. Warnings arrive by callback and are collected beside the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "media/movie.hpp"
#include "media/movie_reader.hpp"

namespace {

// Binary mode keeps the bytes as they are, so line and column numbers match the file. A file that
// can't be opened gives an empty text, which the reader then reports as a syntax error at 1:1.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(COURSE_FIXTURES) + "/media/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Keeps the outcome and its warnings together, since the reader hands warnings to a callback and
// not back in its result.
struct Read {
  media::MovieReadResult result;
  std::vector<std::string> warnings;
};

Read read(std::string_view text, const std::string& movie_path = "units/unit1/poster") {
  Read r;
  // The path decides which folder assets resolve against; the third argument is the name that
  // messages start with. Each warning is copied into a string, as a string_view may not outlive
  // the callback.
  r.result = media::read_movie(text, movie_path, movie_path + ".movie",
                               [&](std::string_view w) { r.warnings.emplace_back(w); });
  return r;
}

// A minimal valid document around one symbol body for Root.
std::string with_root(const std::string& root_body, const std::string& more_symbols = "") {
  // `more_symbols` is pasted in right after Root's body, so it must bring its own leading comma,
  // as in `, "S120": {}`.
  return R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {"Root": )" + root_body +
         more_symbols + "}}";
}

// Returns the first placement with that name, or null if there is none. The pointer leads into
// `s`, so the movie has to outlive it.
const media::Placement* placement(const media::Symbol& s, std::string_view name) {
  for (const auto& p : s.placements)
    if (p.name == name) return &p;
  return nullptr;
}

// A document naming one symbol, "Root", with `root_body`; `extra` goes at the top level.
std::string movie_with(const std::string& root_body, const std::string& extra = "") {
  // `extra` lands before "symbols" and must end with a comma. `root_body` may close Root early and
  // add more symbols, as in `{...}, "Pic": {}`.
  return R"({"format": "course-movie", "version": 1, "root": "Root", )" + extra + R"("symbols": {"Root": )" +
         root_body + "}}";
}

// The movie read from `text`, which must read; its warnings in `warnings`.
media::Movie read_good(std::string_view text, std::vector<std::string>& warnings,
                       const std::string& movie_path = "good/full") {
  auto r = read(text, movie_path);
  warnings = r.warnings;
  if (!r.result.movie) {
    // The ASSERT macros need a function that returns void, so this records the failure and hands
    // back an empty movie instead.
    ADD_FAILURE() << r.result.error;
    return {};
  }
  // Returned as a copy, so the references a test takes into its own movie stay good after `r` is
  // gone.
  return *r.result.movie;
}

// Whether one warning starts with the file's name and holds both fragments.
bool warned(const std::vector<std::string>& warnings, std::string_view file, std::string_view a, std::string_view b) {
  // Both fragments must be in the same warning, in either order; finding one in each of two
  // warnings doesn't count.
  for (const auto& w : warnings)
    if (w.rfind(std::string(file) + ": ", 0) == 0 && w.find(a) != std::string::npos && w.find(b) != std::string::npos)
      return true;
  return false;
}

}  // namespace

TEST(Reader, TheStageAndTheRootAreRead) {
  std::vector<std::string> warnings;
  const auto m = read_good(movie_with("{}", R"("stage": {"width": 800, "height": 600, "fps": 30, "background": "#10203040"},)"),
                           warnings);
  ASSERT_TRUE(m.stage.has_value());
  EXPECT_EQ(m.stage->width, 800);
  EXPECT_EQ(m.stage->height, 600);
  EXPECT_EQ(m.stage->fps, 30);
  // Eight hex digits are red, green, blue and alpha, two each, so "#10203040" has an alpha of
  // 0x40.
  EXPECT_EQ(m.stage->background, (media::Color{0x10, 0x20, 0x30, 0x40}));
  EXPECT_EQ(m.root, "Root");
  EXPECT_EQ(m.path, "good/full");
  EXPECT_EQ(m.symbols.size(), 1u);
  EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
  // read_good() overwrites `warnings`, which is why those of the first movie are checked before
  // this.
  const auto without = read_good(movie_with("{}"), warnings);
  EXPECT_FALSE(without.stage.has_value()) << "a movie loaded into a slot has no stage of its own";
}

TEST(Reader, ASymbolsTimelineLabelsStopsAndClassAreRead) {
  std::vector<std::string> warnings;
  const auto m = read_good(movie_with(R"({"frames": 4, "labels": {"F1": 1, "end": 4}, "stop": [2, 4],
      "autoplay": true, "loop": false, "class": "ChoiceExercise"})"), warnings);
  const media::Symbol& root = *m.symbol("Root");
  EXPECT_EQ(root.name, "Root");
  EXPECT_EQ(root.frame_count, 4);
  EXPECT_EQ(root.frame_of("F1"), 1);
  EXPECT_EQ(root.frame_of("end"), 4);
  // Frames count from 1, so 0 can mean that there is no such label.
  EXPECT_EQ(root.frame_of("nothing"), 0);
  EXPECT_EQ(root.stops, (std::set<int>{2, 4}));
  EXPECT_TRUE(root.autoplay);
  EXPECT_FALSE(root.loop);
  EXPECT_EQ(root.class_name, "ChoiceExercise");
}

TEST(Reader, SettingsOfEveryKindABehaviourReads) {
  std::vector<std::string> warnings;
  const auto m = read_good(movie_with(R"({"settings": {"numOfQuestion": 3, "rightAns": ["1", "2", 3], "lines": true,
      "title": "Fruit", "offset": -14.85}})"), warnings);
  const auto& settings = m.symbol("Root")->settings;
  EXPECT_EQ(settings.at("numOfQuestion").as_int(), 3);
  // The list mixes texts with the number 3, and a script's list of answers can be written either
  // way.
  EXPECT_EQ(settings.at("rightAns").as_strings(), (std::vector<std::string>{"1", "2", "3"})) << "a number in a list reads as text";
  EXPECT_TRUE(settings.at("lines").as_bool());
  EXPECT_EQ(settings.at("title").as_string(), "Fruit");
  EXPECT_DOUBLE_EQ(settings.at("offset").as_number(), -14.85);
}

TEST(Reader, SoundsResolveAgainstTheMoviesFolderAndOneClimbingOutIsDropped) {
  std::vector<std::string> warnings;
  // The movie is "good/full", so its folder is one level deep: the first ".." reaches the root and
  // the second leaves the package.
  const auto m = read_good(movie_with(R"({"frames": 2, "sounds": [{"frame": 2, "path": "sounds/hello.mp3"},
      {"path": "../../outside.mp3"}]})"), warnings);
  const media::Symbol& root = *m.symbol("Root");
  ASSERT_EQ(root.sounds.size(), 1u);
  // A sound without a frame would be legal here; the second one is dropped for its path, and the
  // frame and path checked belong to the first.
  EXPECT_EQ(root.sounds[0].frame, 2);
  EXPECT_EQ(root.sounds[0].path, "good/sounds/hello.mp3");
  EXPECT_EQ(m.assets, (std::vector<std::string>{"good/sounds/hello.mp3"}));
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
  EXPECT_TRUE(warned(warnings, "good/full.movie", "symbols.Root.sounds[1].path", "../../outside.mp3")) << warnings[0];
}

TEST(Reader, APlacementOfAMissingSymbolIsSkippedAndTheOthersKeepTheirOrder) {
  std::vector<std::string> warnings;
  // The text closes Root and adds "Pic" itself, so "Nowhere" is the one name without a symbol.
  const auto m = read_good(movie_with(R"({"children": [{"name": "a", "symbol": "Pic"}, {"name": "ghost", "symbol": "Nowhere"},
      {"name": "b", "symbol": "Pic"}, {"shape": {"type": "rect"}}]}, "Pic": {})"), warnings);
  const media::Symbol& root = *m.symbol("Root");
  EXPECT_EQ(placement(root, "ghost"), nullptr);
  std::vector<int> indexes;
  std::vector<std::string> names;
  for (const auto& p : root.placements) {
    indexes.push_back(p.index);
    names.push_back(p.name);
  }
  // An index is the position in the file's own list, so skipping entry 1 leaves a gap and the
  // others keep 0, 2 and 3. The shape has no name and reads as an empty one.
  EXPECT_EQ(indexes, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", ""}));
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
  // The one warning is searched twice, so that the place, the missing symbol, the placement's name
  // and the outcome are all required of it.
  EXPECT_TRUE(warned(warnings, "good/full.movie", "symbols.Root.children[1]", "Nowhere")) << warnings[0];
  EXPECT_TRUE(warned(warnings, "good/full.movie", "ghost", "skipped")) << warnings[0];
}

TEST(Reader, APlacementsFramesPlaceAndKeysAreRead) {
  std::vector<std::string> warnings;
  const auto m = read_good(movie_with(R"({"frames": 4, "children": [
      {"name": "whole", "symbol": "Pic"},
      {"name": "cat", "symbol": "Pic", "frames": [2, 3], "x": 10, "y": 20, "scale_x": 2, "scale_y": 0.5,
       "alpha": 0.25, "visible": false,
       "keys": [{"frame": 3, "x": 30}, {"frame": 1, "alpha": 1}, {"frame": 9, "y": 5}, {"frame": 2, "x": 15}]},
      {"name": "only2", "symbol": "Pic", "frames": 2}]}, "Pic": {})"), warnings);
  const media::Symbol& root = *m.symbol("Root");
  const media::Placement& whole = *placement(root, "whole");
  EXPECT_EQ(whole.first, 1) << "frames default to the whole timeline";
  EXPECT_EQ(whole.last, 4);
  EXPECT_TRUE(whole.visible);

  const media::Placement& cat = *placement(root, "cat");
  EXPECT_EQ(cat.symbol, "Pic");
  // A placement shows either a symbol or a graphic of its own, so this one has no graphic.
  EXPECT_EQ(cat.graphic, nullptr);
  EXPECT_EQ(cat.first, 2);
  EXPECT_EQ(cat.last, 3);
  EXPECT_EQ(cat.x, 10);
  EXPECT_EQ(cat.y, 20);
  EXPECT_EQ(cat.scale_x, 2);
  EXPECT_EQ(cat.scale_y, 0.5);
  EXPECT_EQ(cat.alpha, 0.25);
  EXPECT_FALSE(cat.visible);
  // Keys at 3, 1, 9, 2: sorted, pulled into frames 2..3, and keys landing on one frame merged.
  ASSERT_EQ(cat.keys.size(), 2u);
  // In frame order the keys are 1 (alpha), 2 (x 15), 3 (x 30) and 9 (y 5). Frame 1 moves up to 2
  // and 9 down to 3, which leaves alpha 1 and x 15 on frame 2, and x 30 and y 5 on frame 3.
  EXPECT_EQ(cat.keys[0].frame, 2);
  EXPECT_EQ(cat.keys[0].alpha, 1.0);
  EXPECT_EQ(cat.keys[0].x, 15.0);
  // A key holds just the fields it was given. The unset y stays empty and isn't filled from the
  // placement's own 20.
  EXPECT_FALSE(cat.keys[0].y.has_value());
  EXPECT_EQ(cat.keys[1].frame, 3);
  EXPECT_EQ(cat.keys[1].x, 30.0);
  EXPECT_EQ(cat.keys[1].y, 5.0);

  const media::Placement& only2 = *placement(root, "only2");
  // A single number for "frames" means that one frame, as [2, 2] would.
  EXPECT_EQ(only2.first, 2);
  EXPECT_EQ(only2.last, 2);
  EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
}

TEST(Reader, ShapesAreRead) {
  std::vector<std::string> warnings;
  const auto m = read_good(movie_with(R"({"children": [
      {"shape": {"type": "rect", "width": 100, "height": 50, "radius": 8, "fill": "#ff000080", "stroke": "#000000",
                 "stroke_width": 4}},
      {"shape": {"type": "polygon", "points": [[0, 0], [10, 0], [5, 8]], "fill": "#00ff00", "fill_rule": "evenodd"}},
      {"shape": {"type": "ellipse", "width": 40, "height": 20, "stroke": "#0000ff"}}]})"), warnings);
  const media::Symbol& root = *m.symbol("Root");
  ASSERT_EQ(root.placements.size(), 3u);
  // std::get throws if the graphic is of another type, so a shape read as text or as an image
  // fails here.
  const auto& rect = std::get<media::ShapeGraphic>(*root.placements[0].graphic);
  EXPECT_EQ(rect.kind, media::ShapeGraphic::Kind::Rect);
  EXPECT_EQ(rect.width, 100);
  EXPECT_EQ(rect.height, 50);
  EXPECT_EQ(rect.radius, 8);
  EXPECT_EQ(rect.fill, (media::Color{255, 0, 0, 0x80}));
  // Six hex digits leave alpha at 255, fully opaque; the fill above gave its own alpha as 80 in
  // hex, which is 128.
  EXPECT_EQ(rect.stroke, (media::Color{0, 0, 0, 255}));
  EXPECT_EQ(rect.stroke_width, 4);

  const auto& poly = std::get<media::ShapeGraphic>(*root.placements[1].graphic);
  EXPECT_EQ(poly.kind, media::ShapeGraphic::Kind::Polygon);
  ASSERT_EQ(poly.points.size(), 3u);
  EXPECT_EQ(poly.points[2].x, 5);
  EXPECT_EQ(poly.points[2].y, 8);
  EXPECT_TRUE(poly.even_odd);

  const auto& ellipse = std::get<media::ShapeGraphic>(*root.placements[2].graphic);
  EXPECT_EQ(ellipse.kind, media::ShapeGraphic::Kind::Ellipse);
  // A fill that isn't given stays empty, which is different from a fill in some default colour.
  EXPECT_FALSE(ellipse.fill.has_value());
  EXPECT_EQ(ellipse.stroke_width, 1) << "a stroke without a width is one pixel wide";
  EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
}

TEST(Reader, TextIsRead) {
  std::vector<std::string> warnings;
  const auto m = read_good(movie_with(R"({"children": [{"name": "caption", "text": {"text": "Hello", "size": 30,
      "color": "#334455", "width": 300, "height": 40, "align": "center", "bold": true}}]})"), warnings);
  // The caption sits directly in Root with no symbol of its own, so its text is found through the
  // placement's graphic.
  const auto& caption = std::get<media::TextGraphic>(*placement(*m.symbol("Root"), "caption")->graphic);
  EXPECT_EQ(caption.text, "Hello");
  EXPECT_EQ(caption.size, 30);
  EXPECT_EQ(caption.color, (media::Color{0x33, 0x44, 0x55, 255}));
  EXPECT_EQ(caption.width, 300);
  EXPECT_EQ(caption.height, 40);
  EXPECT_EQ(caption.align, media::TextGraphic::Align::Center);
  EXPECT_TRUE(caption.bold);
}

TEST(Reader, PicturesResolveAgainstTheMoviesFolderAndAnAbsolutePathNamesNoFile) {
  std::vector<std::string> warnings;
  // The first picture is named twice in different spellings. Both resolve to good/pics/cat.svg,
  // and the list of assets must hold it once.
  const auto m = read_good(movie_with(R"({"children": [{"name": "cat", "symbol": "Pic"},
      {"name": "escaped", "image": {"path": "/etc/passwd", "width": 5, "height": 5}}]},
      "Pic": {"children": [{"image": {"path": "pics/cat.svg", "width": 64, "height": 48}},
                           {"image": {"path": "./pics/../pics/cat.svg", "width": 32, "height": 32}},
                           {"image": {"path": "pics/missing.png", "width": 10, "height": 10}}]})"), warnings);
  const media::Symbol& pic = *m.symbol("Pic");
  ASSERT_EQ(pic.placements.size(), 3u);
  const auto& image = std::get<media::ImageGraphic>(*pic.placements[0].graphic);
  EXPECT_EQ(image.path, "good/pics/cat.svg");
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 48);
  EXPECT_EQ(std::get<media::ImageGraphic>(*pic.placements[1].graphic).path, "good/pics/cat.svg");

  // The absolute path keeps its box but names no file.
  const auto& escaped = std::get<media::ImageGraphic>(*placement(*m.symbol("Root"), "escaped")->graphic);
  // An image with a bad path is kept with an empty one, so its size still counts in the layout,
  // unlike a sound with a bad path, which is dropped.
  EXPECT_EQ(escaped.path, "");
  EXPECT_EQ(escaped.width, 5);
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
  EXPECT_TRUE(warned(warnings, "good/full.movie", "symbols.Root.children[1].image.path", "/etc/passwd")) << warnings[0];

  // Every distinct file the movie names, once; files that don't exist are the loader's business.
  std::vector<std::string> assets = m.assets;
  // Sorted before comparing, so the test doesn't depend on the order in which the reader lists
  // files.
  std::sort(assets.begin(), assets.end());
  EXPECT_EQ(assets, (std::vector<std::string>{"good/pics/cat.svg", "good/pics/missing.png"}));
}

// The fixture the loader tests share reads with the warnings they count on.
TEST(Reader, TheSharedGoodFixtureReadsWithItsThreeWarnings) {
  auto r = read(fixture("good/full.movie"), "good/full");
  ASSERT_NE(r.result.movie, nullptr) << r.result.error;
  EXPECT_EQ(r.result.movie->symbols.size(), 2u);
  // The loader's test of this fixture expects four warnings, these three and one for a missing
  // picture, so the two counts have to change together.
  EXPECT_EQ(r.warnings.size(), 3u) << ::testing::PrintToString(r.warnings);
}

TEST(Reader, JsonSyntaxErrorsGiveFileLineAndColumn) {
  struct Case {
    std::string text;
    std::string position;
  };
  // The place is where the reader stopped: the last character of the offending token.
  const Case cases[] = {
      {"", "1:1"},
      {"{\n  \"root\": \"Root\",,\n}", "2:18"},
      {"{\n\"a\": 1\n\"b\": 2}", "3:3"},
      {"{\"a\": tru}", "1:10"},
      {"{\"a\": [1, 2}", "1:12"},
      {"{\"a\": 1} extra", "1:10"},
  };
  // In `{"a": tru}` the word starts at column 7 and breaks at the "}" in column 10. In the third
  // text the comma is missed when the whole of "b" has been read, so the place is 3:3 and not 3:1.
  for (const auto& c : cases) {
    auto r = read(c.text, "broken");
    EXPECT_EQ(r.result.movie, nullptr);
    EXPECT_EQ(r.result.error.rfind("broken.movie:" + c.position + ": ", 0), 0u)
        << "for " << ::testing::PrintToString(c.text) << " got " << r.result.error;
  }
  // The loader's test expects the same 5:11 for this file, so the position must pass through the
  // loader unchanged.
  auto file = read(fixture("broken.movie"), "broken");
  EXPECT_EQ(file.result.error.rfind("broken.movie:5:11: ", 0), 0u) << file.result.error;
}

TEST(Reader, ContentErrorsNameTheFieldAndStopTheMovie) {
  struct Case {
    std::string text;
    std::string field;  // expected right after "file: "
    std::string says;
  };
  // Ranges in the messages follow from the document. A symbol without "frames" has one frame, so a
  // label on 3 is out of range 1 to 1. A placement's last frame lies between its first and the
  // symbol's count: with 3 frames, [2, 4] is out of range 2 to 3, and [3, 2] out of range 3 to 3.
  // Places in a list count from 0.
  const Case cases[] = {
      {"[]", "", "must be an object"},
      {R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {"Root": {}}, "sybmols": 1})", "sybmols",
       "unknown field"},
      {R"({"version": 1, "root": "Root", "symbols": {"Root": {}}})", "format", "missing"},
      {R"({"format": "other", "version": 1, "root": "Root", "symbols": {"Root": {}}})", "format", "course-movie"},
      {R"({"format": "course-movie", "version": 2, "root": "Root", "symbols": {"Root": {}}})", "version", "must be 1"},
      {R"({"format": "course-movie", "version": 1, "root": "Main", "symbols": {"Root": {}}})", "root", "Main"},
      {R"({"format": "course-movie", "version": 1, "symbols": {"Root": {}}})", "root", "missing"},
      {R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": []})", "symbols", "must be an object"},
      {R"({"format": "course-movie", "version": 1, "root": "Root", "stage": {"fps": 0}, "symbols": {"Root": {}}})",
       "stage.fps", "above 0"},
      {with_root(R"({"frames": "two"})"), "symbols.Root.frames", "must be a number, not a text"},
      {with_root(R"({"frames": 2.5})"), "symbols.Root.frames", "whole number"},
      {with_root(R"({"frames": 0})"), "symbols.Root.frames", "out of range"},
      {with_root(R"({"frame": 2})"), "symbols.Root.frame", "unknown field"},
      {with_root(R"({"labels": {"F1": 3}})"), "symbols.Root.labels.F1", "out of range 1 to 1"},
      {with_root(R"({"stop": [1, 5], "frames": 4})"), "symbols.Root.stop[1]", "out of range"},
      {with_root(R"({"loop": "yes"})"), "symbols.Root.loop", "truth value"},
      {with_root(R"({"settings": {"pos": {"x": 1}}})"), "symbols.Root.settings.pos", "must be a number, a text"},
      {with_root(R"({"sounds": [{"frame": 1}]})"), "symbols.Root.sounds[0].path", "missing"},
      {with_root(R"({"frames": 3, "children": [{"shape": {"type": "rect"}}, {"shape": {"type": "rect"}},
                  {"shape": {"type": "rect"}}, {"symbol": "Root", "frames": [2, 4]}]})"),
       "symbols.Root.children[3].frames[1]", "out of range 2 to 3"},
      {with_root(R"({"frames": 3, "children": [{"symbol": "Root", "frames": [3, 2]}]})"),
       "symbols.Root.children[0].frames[1]", "out of range 3 to 3"},
      {with_root(R"({"children": [{"name": "a"}]})"), "symbols.Root.children[0]", "exactly one of"},
      {with_root(R"({"children": [{"symbol": "Root", "shape": {"type": "rect"}}]})"), "symbols.Root.children[0]",
       "exactly one of"},
      {with_root(R"({"children": [{"shape": {"type": "rect", "colour": "#fff"}}]})"),
       "symbols.Root.children[0].shape.colour", "unknown field"},
      {with_root(R"({"children": [{"shape": {"type": "star"}}]})"), "symbols.Root.children[0].shape.type", "rect"},
      {with_root(R"({"children": [{"shape": {"type": "rect", "fill": "red"}}]})"),
       "symbols.Root.children[0].shape.fill", "#rrggbb"},
      {with_root(R"({"children": [{"shape": {"type": "rect", "width": -1}}]})"),
       "symbols.Root.children[0].shape.width", "negative"},
      {with_root(R"({"children": [{"shape": {"type": "polygon", "points": [[1, 2, 3]]}}]})"),
       "symbols.Root.children[0].shape.points[0]", "[x, y]"},
      {with_root(R"({"children": [{"text": {"align": "middle"}}]})"), "symbols.Root.children[0].text.align", "center"},
      {with_root(R"({"children": [{"image": {"width": 3}}]})"), "symbols.Root.children[0].image.path", "missing"},
      {with_root(R"({"children": [{"symbol": "Root", "keys": [{"x": 1}]}]})"), "symbols.Root.children[0].keys[0].frame",
       "missing"},
      {with_root(R"({"children": [{"symbol": "Root", "x": 1e999}]})"), "", "not valid JSON: number overflow"},
      {with_root(R"({"children": [{"symbol": "Root", "name": 7}]})"), "symbols.Root.children[0].name", "text"},
  };
  for (const auto& c : cases) {
    auto r = read(c.text, "m");
    EXPECT_EQ(r.result.movie, nullptr) << c.text;
    // An empty field stands for an error about the whole document, where the message follows the
    // file's name directly. The number 1e999 is such a case: it fails while the JSON is parsed,
    // before there is a field to name.
    const std::string start = c.field.empty() ? "m.movie: " : "m.movie: " + c.field + ": ";
    EXPECT_EQ(r.result.error.rfind(start, 0), 0u) << "expected " << start << " got " << r.result.error;
    EXPECT_NE(r.result.error.find(c.says), std::string::npos) << "expected '" << c.says << "' in " << r.result.error;
  }
}

TEST(Reader, HostileInputFailsCleanly) {
  // A parser that calls itself for each bracket could run out of stack on 100000 of them.
  const std::string deep(100000, '[');
  // The rest are bytes that aren't UTF-8, a NUL inside the text, JSON that isn't an object, and a
  // setting with lists ten deep. The NUL text needs its length of 3, or the string would end after
  // "{".
  const std::string cases[] = {deep, std::string("{\"a\": \"\xff\xfe\"}"), std::string("{\0}", 3), "null", "42",
                               with_root(R"({"settings": {"x": [[[[[[[[[[1]]]]]]]]]]}})")};
  for (const auto& text : cases) {
    media::MovieReadResult r;
    EXPECT_NO_THROW(r = media::read_movie(text, "m", "m.movie"));
    EXPECT_EQ(r.movie, nullptr);
    // No space after the colon here, because syntax errors go on with a line number and content
    // errors with a space.
    EXPECT_EQ(r.error.rfind("m.movie:", 0), 0u) << r.error;
  }
}

TEST(Reader, AssetsResolveAgainstTheMoviesOwnFolder) {
  // From unit7/ or unit8/ the picture resolves to the same units/shared/pic.svg, while the sound
  // stays in the folder of the movie that names it.
  const std::string doc = with_root(R"({"sounds": [{"path": "sounds/add-U.mp3"}],
      "children": [{"image": {"path": "../shared/pic.svg"}}]})");
  struct Case {
    std::string movie_path;
    std::vector<std::string> assets;
  };
  const Case cases[] = {
      {"contents/mainScenes/units/unit7/poster",
       {"contents/mainScenes/units/unit7/sounds/add-U.mp3", "contents/mainScenes/units/shared/pic.svg"}},
      {"contents/mainScenes/units/unit8/poster",
       {"contents/mainScenes/units/unit8/sounds/add-U.mp3", "contents/mainScenes/units/shared/pic.svg"}},
  };
  for (const auto& c : cases) {
    auto r = read(doc, c.movie_path);
    ASSERT_NE(r.result.movie, nullptr) << r.result.error;
    auto assets = r.result.movie->assets;
    std::sort(assets.begin(), assets.end());
    auto want = c.assets;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(assets, want);
  }
  // A movie at the package root has nowhere to climb to.
  auto top = read(doc, "intro");
  ASSERT_NE(top.result.movie, nullptr);
  // From the root, "../shared/pic.svg" leaves the package, so the sound remains and the picture
  // costs one warning.
  EXPECT_EQ(top.result.movie->assets, (std::vector<std::string>{"sounds/add-U.mp3"}));
  EXPECT_EQ(top.warnings.size(), 1u);
}

TEST(Reader, ASymbolPlacedInsideItselfIsCutWhereTheLoopCloses) {
  // Root places A and itself, A places B, and B places A again and C. So there are two loops, one
  // through A and B and one straight back to Root.
  auto r = read(with_root(R"({"children": [{"name": "a", "symbol": "A"}, {"name": "me", "symbol": "Root"}]},
      "A": {"children": [{"name": "b", "symbol": "B"}]},
      "B": {"children": [{"name": "back", "symbol": "A"}, {"name": "c", "symbol": "C"}]},
      "C": {"children": [{"shape": {"type": "rect", "fill": "#000000"}}]})"), "m");
  ASSERT_NE(r.result.movie, nullptr) << r.result.error;
  const auto& m = *r.result.movie;
  auto names = [&](std::string_view symbol) {
    std::vector<std::string> out;
    for (const auto& p : m.symbol(symbol)->placements) out.push_back(p.name);
    return out;
  };
  EXPECT_EQ(names("Root"), (std::vector<std::string>{"a"}));
  // The loop is cut at the placement that closes it, in B, so A keeps B and B keeps C.
  EXPECT_EQ(names("A"), (std::vector<std::string>{"b"}));
  EXPECT_EQ(names("B"), (std::vector<std::string>{"c"})) << "a diamond or a chain is fine; only the loop is cut";
  ASSERT_EQ(r.warnings.size(), 2u) << ::testing::PrintToString(r.warnings);
  // The walk goes down A before it reaches Root's second child.
  EXPECT_NE(r.warnings[0].find("symbols.B.children[0]: symbol \"A\" would contain itself"), std::string::npos)
      << r.warnings[0];
  EXPECT_NE(r.warnings[1].find("symbols.Root.children[1]: symbol \"Root\" would contain itself"), std::string::npos)
      << r.warnings[1];
}

TEST(Reader, LibrariesThatWouldBuildWithoutBoundAreRefused) {
  // A chain of 120 symbols, and 25 symbols each placing the next one twice (2^25 clips).
  std::string chain, doubling;
  // S0 to S119 each place the next one, and the empty S120 ends the chain, so no name is missing.
  // That is about 120 clips, far below the limit on clips, so only the depth can refuse it.
  for (int i = 0; i < 120; ++i)
    chain += ", \"S" + std::to_string(i) + "\": {\"children\": [{\"symbol\": \"S" + std::to_string(i + 1) + "\"}]}";
  chain += ", \"S120\": {}";
  // D0 to D24 each place the next one twice. The bottom level alone would have 2^25 = 33554432
  // clips, but the nesting is only some 26 deep, so here the number of clips is what refuses it.
  for (int i = 0; i < 25; ++i) {
    const std::string next = "\"D" + std::to_string(i + 1) + "\"";
    doubling += ", \"D" + std::to_string(i) + "\": {\"children\": [{\"symbol\": " + next + "}, {\"symbol\": " + next + "}]}";
  }
  doubling += ", \"D25\": {}";
  // Root has to place the first symbol, so that the chain hangs below the movie's root.
  auto deep = read(with_root(R"({"children": [{"symbol": "S0"}]})", chain), "m");
  EXPECT_EQ(deep.result.movie, nullptr);
  EXPECT_NE(deep.result.error.find("nest more than 100 deep"), std::string::npos) << deep.result.error;
  auto wide = read(with_root(R"({"children": [{"symbol": "D0"}]})", doubling), "m");
  EXPECT_EQ(wide.result.movie, nullptr);
  EXPECT_NE(wide.result.error.find("more than 1000000 clips"), std::string::npos) << wide.result.error;
}
