// What a movie asks of a screen, counted before a clip is built, and the refusal of a movie
// that asks more than a screen may give: on the loader's side, in one line naming the file
// and the figure, while the screen that asked keeps running.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "media/clip.hpp"
#include "media/loader_slot.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/movie_cost.hpp"
#include "media/movie_file.hpp"
#include "media/movie_reader.hpp"
#include "media/stage.hpp"
#include "media/testing/driver.hpp"
#include "media/threaded_movie_source.hpp"
#include "scratch_package.hpp"

namespace {

using media::MovieCost;

// The root field names the symbol Root, so the symbols passed in have to define it.
std::string movie(const std::string& symbols) {
  return R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {)" + symbols + "}}";
}

// `Many` holds n children of the one-shape symbol `Dot`, all on frame 1 or one a frame.
std::string many_children(int n, bool one_a_frame = false) {
  std::string children;
  // The comma goes before each child but the first. Frames count from 1, so with one a frame child
  // 0 is on frame 1 and child 999 on frame 1000.
  for (int i = 0; i < n; ++i)
    children += std::string(i ? "," : "") + R"({"symbol": "Dot", "frames": )" +
                std::to_string(one_a_frame ? i + 1 : 1) + "}";
  // A child costs two clips, its own and that of the shape inside it, and one shape. With the root
  // and Many that makes 2 + 2n clips and n shapes: 200002 and 100000 for n = 100000. The figures
  // in the tests below come from this.
  return movie(R"("Root": {"children": [{"symbol": "Many"}]},
                  "Many": {"frames": )" + std::to_string(n) + R"(, "children": [)" + children + R"(]},
                  "Dot": {"children": [{"shape": {"type": "rect", "width": 2, "height": 2, "fill": "#000000"}}]})");
}

// A text that can't be read fails the test here and then counts as nothing, so null is never
// followed. EXPECT is used because the ASSERT macros return without a value and don't compile in a
// function that gives a result.
MovieCost cost_of(const std::string& text) {
  auto read = media::read_movie(text, "m", "m.movie");
  EXPECT_NE(read.movie, nullptr) << read.error;
  return read.movie ? MovieCost::of(*read.movie) : MovieCost{};
}

media::HandlerKey key(const char* op) {
  // Being static, the owner keeps one address for all calls, so two keys made here differ by their
  // name alone.
  static const int owner = 0;
  return {&owner, op};
}

}  // namespace

TEST(MovieCost, CountsWhatTheRootHoldsAtOnce) {
  struct Case {
    const char* what;
    std::string text;
    MovieCost cost;
  };
  // In the nested case Two holds one shape on frame 1 and two on frame 2, so it counts as 3 clips
  // and 2 shapes; placed twice under the root that is 7 clips and 4 shapes. In the picture case
  // the width 10.5 is rounded up to 11, which gives 20000 + 440 = 20440 bytes.
  const std::vector<Case> cases{
      {"children of one frame, each a clip with a shape: the root, Many, and two clips a child",
       many_children(1000), {2 + 2 * 1000, 1000, 0}},
      {"the same children one a frame: only one shows at a time", many_children(1000, true), {2 + 2, 1, 0}},
      {"pictures at their declared size, 4 bytes a pixel, whatever their placement's scale",
       movie(R"("Root": {"children": [
          {"image": {"path": "a.svg", "width": 100, "height": 50}, "scale_x": 3},
          {"image": {"path": "a.svg", "width": 10.5, "height": 10}}]})"),
       {3, 0, 100 * 50 * 4 + 11 * 10 * 4}},
      {"a nested symbol at the most it holds on any of its frames",
       movie(R"("Root": {"children": [{"symbol": "Two"}, {"symbol": "Two"}]},
                "Two": {"frames": 2, "children": [
                  {"shape": {"type": "ellipse", "width": 5, "height": 5}, "frames": 1},
                  {"shape": {"type": "rect", "width": 5, "height": 5}, "frames": 2},
                  {"shape": {"type": "rect", "width": 5, "height": 5}, "frames": 2}]})"),
       {1 + 2 * 3, 4, 0}},
      {"a symbol no placement holds counts once beside the root (code creates it by name); a text field is drawn "
       "as a shape is",
       movie(R"("Root": {"children": [{"text": {"text": "hi"}}]},
                "Good": {"children": [{"shape": {"type": "rect", "width": 5, "height": 5}}]})"),
       {2 + 2, 2, 0}},
  };
  for (const auto& c : cases) {
    // The three figures are compared one by one, so that a failure shows which of them is off.
    const MovieCost got = cost_of(c.text);
    EXPECT_EQ(got.clips, c.cost.clips) << c.what;
    EXPECT_EQ(got.shapes, c.cost.shapes) << c.what;
    EXPECT_EQ(got.picture_bytes, c.cost.picture_bytes) << c.what;
  }
}

TEST(MovieCost, EachFigureOverItsBudgetIsNamedInOneLine) {
  struct Case {
    const char* what;
    MovieCost cost;
    std::string line;   // empty: the movie fits
  };
  const std::uint64_t mib = 1 << 20;
  // A limit itself is still allowed: 20000 clips fit and 20001 don't. Sizes are written with one
  // decimal, so 100 and a half MiB reads 100.5. When two figures are over, clips come first and a
  // semicolon joins the parts.
  const std::vector<Case> cases{
      {"at every limit", {MovieCost::kMaxClips, MovieCost::kMaxShapes, MovieCost::kMaxPictureBytes}, ""},
      {"one clip too many", {MovieCost::kMaxClips + 1, 0, 0},
       "too much for one screen: it would build 20001 clips at once, more than the 20000 a screen may hold"},
      {"too many shapes", {10, 100000, 0},
       "too much for one screen: it would draw 100000 shapes and text fields at once, more than the 2000 a screen may "
       "draw"},
      {"too many pictures' pixels", {10, 0, 100 * mib + mib / 2},
       "too much for one screen: its pictures would take 100.5 MiB at once at their declared sizes, more than the "
       "32 MiB a screen may hold"},
      {"two figures over: both, in the one line", {200003, 100001, 0},
       "too much for one screen: it would build 200003 clips at once, more than the 20000 a screen may hold; it would "
       "draw 100001 shapes and text fields at once, more than the 2000 a screen may draw"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.cost.refusal(), c.line) << c.what;
}

TEST(MovieCost, EveryFixtureMovieKeepsAWideMargin) {
  int movies = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(COURSE_FIXTURES)) {
    if (entry.path().extension() != ".movie" || !entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    // The extra brackets round the first iterator keep the line from being read as the declaration
    // of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto read = media::read_movie(text, "m", entry.path().filename().string());
    if (!read.movie) continue;   // the broken ones are broken on purpose
    ++movies;
    const MovieCost c = MovieCost::of(*read.movie);
    // A fixture may use a twentieth of each limit, so 1000 clips or 100 shapes; one that uses more
    // fails here although it would still load. Multiplying the figure avoids the rounding that
    // dividing the limit could bring.
    EXPECT_LE(c.clips * 20, MovieCost::kMaxClips) << entry.path();
    EXPECT_LE(c.shapes * 20, MovieCost::kMaxShapes) << entry.path();
    EXPECT_LE(c.picture_bytes * 20, MovieCost::kMaxPictureBytes) << entry.path();
  }
  // If the folder held no movies the loop would check nothing and the test would pass, so the
  // number found is checked too.
  EXPECT_GT(movies, 50) << "the fixtures were found";
}

TEST(MovieCost, AMovieTooCostlyIsRefusedBeforeItsAssetsAreRead) {
  scratch::ScratchPackage scratch;
  scratch.write("many.movie", many_children(100000));
  scratch.write("fits.movie", many_children(2000));
  // Named by the refused movie, never opened: the load stops before its assets.
  scratch.write("pictures.movie",
                movie(R"("Root": {"children": [{"image": {"path": "big.svg", "width": 5000, "height": 5000}}]})"));
  const auto package = scratch.package();
  scratch::OpenWatch watch(scratch.root());
  // The watch is first tried on a real file: if it saw no opens at all, the later check that the
  // picture wasn't opened would prove nothing.
  ASSERT_TRUE(watch.sees_opens(scratch.root() / "fits.movie"));

  auto many = media::load_movie_file(package, "many");
  EXPECT_EQ(many.movie, nullptr);
  EXPECT_EQ(many.error,
            "many.movie: too much for one screen: it would build 200002 clips at once, more than the 20000 a screen may "
            "hold; it would draw 100000 shapes and text fields at once, more than the 2000 a screen may draw");
  // A refused movie is null but its figures are still handed back, so a caller can report them
  // without reading the file again.
  ASSERT_TRUE(many.cost.has_value()) << "the checker reads the figures from the load";
  EXPECT_EQ(many.cost->clips, 200002u);

  watch.opened();
  auto pictures = media::load_movie_file(package, "pictures");
  // 5000 by 5000 pixels at 4 bytes each are 100000000 bytes, which is about 95.37 MiB and is
  // written as 95.4.
  EXPECT_EQ(pictures.error,
            "pictures.movie: too much for one screen: its pictures would take 95.4 MiB at once at their declared sizes, "
            "more than the 32 MiB a screen may hold");
  const auto opened = watch.opened();
  EXPECT_EQ(std::count(opened.begin(), opened.end(), "big.svg"), 0) << "the picture was not even opened";
  EXPECT_TRUE(pictures.warnings.empty()) << "no line about the missing picture: it was never asked for";

  auto fits = media::load_movie_file(package, "fits");
  // With 2000 children the shapes stand exactly at their limit of 2000 and the clips at 4002, so
  // this also shows that a load at the limit goes through.
  ASSERT_NE(fits.movie, nullptr) << fits.error;
  EXPECT_EQ(fits.cost->clips, 4002u);
}

TEST(MovieCost, TheLoaderThreadRefusesItAndTheScreenThatAskedGoesOn) {
  scratch::ScratchPackage scratch;
  scratch.write("many.movie", many_children(100000));
  const auto package = scratch.package();
  media::Log log;
  media::ThreadedMovieSource source(package, log);
  source.start(1, "many");
  std::vector<media::LoadEvent> events;
  // A steady clock can't be set back or forward, so the wait is a true 60 seconds at most. It is a
  // cap for a loader that hangs, not the time a load is expected to take.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Being idle isn't enough to stop: the loop also waits until at least one event has been taken.
  while ((source.busy() || events.empty()) && std::chrono::steady_clock::now() < give_up) {
    for (auto& e : source.take_events()) events.push_back(std::move(e));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // This has to stop the test, as back() on an empty vector is undefined; a wait that ran out with
  // no events ends here too.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, media::LoadEvent::Kind::Failed) << "no movie reaches the main thread";
  EXPECT_NE(events.back().error.find("many.movie: too much for one screen: it would build 200002 clips at once"),
            std::string::npos)
      << events.back().error;
}

TEST(MovieCost, WhileTheRefusedMovieLoadsFramesGoOnAndAClickIsAnswered) {
  scratch::ScratchPackage scratch;
  scratch.write("many.movie", many_children(100000));
  scratch.write("screen.movie", movie(R"(
    "Root": {"children": [
      {"name": "button", "shape": {"type": "rect", "width": 100, "height": 100, "fill": "#00ff00"}},
      {"name": "spinner", "symbol": "Spinner"}]},
    "Spinner": {"frames": 4, "autoplay": true, "children": [
      {"shape": {"type": "ellipse", "width": 10, "height": 10, "fill": "#ff0000"}, "x": 200}]})"));
  media::testing::Driver driver(scratch.root());
  media::Clip* screen = driver.open("screen");
  ASSERT_NE(screen, nullptr);
  // The slot hangs beside the open screen, so the costly movie would be shown next to it and a
  // failure leaves the button and the spinner in place.
  auto slot = driver.stage().create_loader_slot("");
  driver.stage().root().add_child(slot);
  int failed = 0, clicks = 0;
  slot->on_failure(key("failed"), [&] { ++failed; });
  screen->child("button")->on(media::MouseEventType::Click, key("click"), [&](const media::MouseEvent&) { ++clicks; });

  slot->load("many");
  // The frame is read after the load is asked for and before the first tick, so a later difference
  // means that frames ran while the load was dealt with.
  const int before = driver.frame("spinner");
  driver.settle();
  driver.tick();
  EXPECT_EQ(failed, 1) << "the slot hears the failure";
  EXPECT_EQ(slot->content(), nullptr);
  EXPECT_NE(driver.frame("spinner"), before) << "frames go on";
  // The click comes after the failure, so it shows that the screen still answers once the load has
  // been refused.
  EXPECT_TRUE(driver.click("button"));
  EXPECT_EQ(clicks, 1) << "a click is answered";
  // Only the start of the line is matched, because the full message goes on with the shapes. The
  // count must be exactly one: neither silence nor a repeat will do.
  EXPECT_EQ(std::count_if(driver.log().begin(), driver.log().end(),
                          [](const std::string& l) {
                            return l.rfind("movie not loaded: many.movie: too much for one screen: it would build "
                                           "200002 clips at once, more than the 20000 a screen may hold",
                                           0) == 0;
                          }),
            1)
      << "one line names the file and the figure";
}
