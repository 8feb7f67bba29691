// The spoken clip on its own, and on the items and overlays of each exercise, over movies the
// tests write into a scratch package with stand-in sound files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "exercises/choice_exercise.hpp"
#include "exercises/register_classes.hpp"
#include "exercises/spoken_clip.hpp"
#include "media/clip.hpp"
#include "media/testing/driver.hpp"

namespace fs = std::filesystem;

namespace {

// The sounds every scratch package carries. The recording backend only opens a file, so any
// bytes stand in for an MP3.
const char* const kSounds[] = {"cat", "dog", "hello", "good", "try2", "try3", "music"};

// A scratch package holding one movie, "screen", and the sounds; removed with the fixture.
struct ScratchPackage {
  // Built from the process id and the test's full name, so tests running in parallel processes do
  // not share a folder.
  fs::path root;
  explicit ScratchPackage(const std::string& movie) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("spoken_clip_test_") + std::to_string(getpid()) + "_" + test->test_suite_name() +
                       "_" + test->name();
    for (char& c : name) c = (c == '/' ? '_' : c);  // parameterised names hold slashes
    root = fs::temp_directory_path() / name;
    // Clears what an earlier run that was cut short may have left under the same name.
    fs::remove_all(root);
    fs::create_directories(root / "sounds");
    // Each stream is a temporary, so its file is flushed and closed at the end of the statement,
    // before a driver opens it.
    for (const char* s : kSounds) std::ofstream(root / "sounds" / (std::string(s) + ".mp3")) << "ID3 stand-in";
    std::ofstream(root / "screen.movie") << movie;
  }
  ~ScratchPackage() { fs::remove_all(root); }
};

// A card of 100 x 100 that says `sound`; `settings` replaces its settings when given.
std::string spoken_symbol(const std::string& name, const std::string& sound, const std::string& settings = "",
                          int frames = 1) {
  // Given settings replace the whole object, so `sound` is then ignored: the Hello card has to
  // repeat its path next to speakOnShow, and the bad-sound cases pass an empty `sound`.
  const std::string s = settings.empty() ? "{\"sound\": \"sounds/" + sound + ".mp3\"}" : settings;
  return "\"" + name + "\": {\"class\": \"SpokenClip\", \"frames\": " + std::to_string(frames) + ", \"settings\": " + s +
         ", \"children\": [{\"shape\": {\"type\": \"rect\", \"width\": 100, \"height\": 100, \"fill\": \"#cccccc\"}}]}";
}

// A voice that speaks as it shows and draws nothing, as the overlays carry.
std::string voice_symbol(const std::string& name, const std::string& sound) {
  return "\"" + name + "\": {\"class\": \"SpokenClip\", \"settings\": {\"sound\": \"sounds/" + sound +
         ".mp3\", \"speakOnShow\": true}}";
}

// Joins ready-made `"Name": {...}` entries after Root, each preceded by a comma, so an entry must
// not carry a comma of its own. Root starts music.mp3 on frame 1, which is why the music leads the
// lists of playing sounds until something stops every sound.
std::string movie(const std::string& root_children, const std::vector<std::string>& symbols) {
  std::string out = R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {
    "Root": {"sounds": [{"frame": 1, "path": "sounds/music.mp3"}], "children": [)" +
                    root_children + "]}";
  for (const auto& s : symbols) out += ",\n" + s;
  return out + "}}";
}

// Three cards side by side: cat, dog, and hello that also speaks as it shows.
std::string cards_movie() {
  return movie(R"({"name": "cat", "symbol": "Cat", "x": 0, "y": 0},
                  {"name": "dog", "symbol": "Dog", "x": 200, "y": 0},
                  {"name": "hello", "symbol": "Hello", "x": 400, "y": 0})",
               {spoken_symbol("Cat", "cat"), spoken_symbol("Dog", "dog"),
                spoken_symbol("Hello", "hello", R"({"sound": "sounds/hello.mp3", "speakOnShow": true})", 3)});
}

// The order of the bases matters: ScratchPackage is built first, so `root` and its files exist
// when Driver receives the path, and is destroyed last, so the folder outlives the driver.
struct Spoken : ScratchPackage, media::testing::Driver {
  explicit Spoken(const std::string& movie_text)
      : ScratchPackage(movie_text), Driver(root, course::register_exercise_classes) {
    open("screen");
    tick();  // the frame on which a clip that speaks as it shows speaks
  }
  // A click, and the frame after it, on which an overlay it brings speaks.
  void click_and_show(const std::string& path) {
    ASSERT_TRUE(click(path)) << path;
    tick();
  }
  // Const for the sake of the tests that only look; the cast is there because sound() is called on
  // a non-const driver.
  std::vector<std::string> playing() const {
    auto* self = const_cast<Spoken*>(this);
    return self->sound().now_playing();
  }
  // Counts starts, including those of sounds that have since been cut off or stopped, which
  // playing() no longer lists.
  int times_played(const std::string& file) {
    int n = 0;
    for (const auto& p : sound().plays()) n += p.file == file;
    return n;
  }
  // Counts lines rather than occurrences: a line holding the fragment twice still adds one.
  int lines_with(const std::string& fragment) const {
    int n = 0;
    for (const auto& l : log()) n += l.find(fragment) != std::string::npos;
    return n;
  }
};

using Files = std::vector<std::string>;

TEST(SpokenClip, SaysItsSoundOnAPressWithOneVoiceAtATimeAndShowsTheHand) {
  Spoken d(cards_movie());
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3", "sounds/hello.mp3"})) << "hello speaks as it shows";
  EXPECT_TRUE(d.find("cat")->button_mode());
  // A press without its release shows that the sound starts on the way down. It also replaces
  // hello, which was still speaking, while the music goes on.
  ASSERT_TRUE(d.press("cat"));
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3", "sounds/cat.mp3"})) << "the music is no speech of the movie";
  ASSERT_TRUE(d.release("cat"));
  ASSERT_TRUE(d.click("dog"));
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3", "sounds/dog.mp3"}));
  ASSERT_TRUE(d.click("dog"));
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3", "sounds/dog.mp3"})) << "a second press starts it over";
  // The list of playing sounds is the same after one click on dog as after two, so the number of
  // starts is what shows that the second click began it anew.
  EXPECT_EQ(d.times_played("sounds/dog.mp3"), 2);
  // The message after << is evaluated only on failure, so front() is not called on an empty log.
  EXPECT_TRUE(d.log().empty()) << d.log().front();
}

// Moving hello through its own frames 2 and 3 is not a new showing, so its count stays at the one
// start made while Spoken was being built. The cat has no speakOnShow and stays at zero however
// long the movie runs.
TEST(SpokenClip, SpeaksOnShowOnceAndOnlyWhenAsked) {
  Spoken d(cards_movie());
  d.find("hello")->show_frame(2);
  d.find("hello")->show_frame(3);
  d.find("cat")->show_frame(1);
  d.tick(3);
  EXPECT_EQ(d.times_played("sounds/hello.mp3"), 1);
  EXPECT_EQ(d.times_played("sounds/cat.mp3"), 0);
}

// The workbook's back button turns the page and then stops every sound: the page shown still
// speaks, on the frame after. A clip gone before that frame says nothing.
TEST(SpokenClip, SpeaksOnShowOnTheFrameAfterSoThatAStopOfEverySoundThenDoesNotCutIt) {
  const std::string text = movie(R"({"name": "pages", "symbol": "Pages"})",
                                 {R"("Pages": {"frames": 3, "children": [{"name": "hello", "symbol": "Hello", "frames": 2},
                                                                        {"name": "bye", "symbol": "Bye", "frames": 3}]})",
                                  spoken_symbol("Hello", "hello", R"({"sound": "sounds/hello.mp3", "speakOnShow": true})"),
                                  spoken_symbol("Bye", "dog", R"({"sound": "sounds/dog.mp3", "speakOnShow": true})")});
  Spoken d(text);
  d.find("pages")->show_frame(2);
  // Stopped between the page turn and the tick, as the back button does. The music ends here too,
  // which is why hello is alone in the list below.
  d.sound().stop_all();
  d.tick();
  EXPECT_EQ(d.playing(), (Files{"sounds/hello.mp3"}));
  // Page 3 comes and goes with no tick between, so bye never reaches the frame on which it would
  // speak. Returning to page 2 shows hello afresh, which brings its count from 1 to 2.
  d.find("pages")->show_frame(3);
  d.find("pages")->show_frame(2);
  d.tick();
  EXPECT_EQ(d.times_played("sounds/dog.mp3"), 0) << "page 3 was left before its frame came";
  EXPECT_EQ(d.times_played("sounds/hello.mp3"), 2);
}

TEST(SpokenClip, TakenOffTheTreeFallsSilent) {
  Spoken d(cards_movie());
  ASSERT_TRUE(d.click("cat"));
  media::Clip* cat = d.find("cat");
  cat->parent()->remove_child(cat);
  // The removal is followed by a frame before the list is read; the music belongs to Root and is
  // untouched by the card's going.
  d.tick();
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3"}));
}

TEST(SpokenClip, LeavesAnotherMovieSpeaking) {
  Spoken d(cards_movie());
  ASSERT_TRUE(d.click("dog"));
  d.open("screen");  // a second load of the movie, shown on top of the first
  // Both loads hold a clip named cat, so the upper one is reached through the last child of the
  // stage's root instead of by path.
  media::Clip* top_cat = d.stage().root().children().back()->child("cat");
  ASSERT_NE(top_cat, nullptr);
  ASSERT_TRUE(d.click(*top_cat));
  // Each load started its own music, hence the two entries. The upper cat leaves the lower dog
  // speaking, because the rule of one voice at a time holds within a movie and not across the
  // stage.
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3", "sounds/dog.mp3", "sounds/music.mp3", "sounds/cat.mp3"}));
}

// `settings` is the clip's whole settings object as JSON, and `line` is a fragment that must occur
// in exactly one log line.
struct BadSound {
  const char* name;
  const char* settings;
  const char* line;
};
void PrintTo(const BadSound& c, std::ostream* os) { *os << c.name; }

class SpokenClipBadSound : public ::testing::TestWithParam<BadSound> {};

TEST_P(SpokenClipBadSound, IsOneLineNamingMovieAndClipAndTheClipStaysSilent) {
  Spoken d(movie(R"({"name": "bad", "symbol": "Bad", "x": 0, "y": 0})",
                 {spoken_symbol("Bad", "", GetParam().settings)}));
  ASSERT_TRUE(d.click("bad"));
  // Clicked twice so that the counts of one below also prove that the complaint is not repeated
  // with each press.
  ASSERT_TRUE(d.click("bad"));
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3"}));
  // An empty list of missing files means the bad path was turned down by the clip before it
  // reached the sound backend, even in the MissingFile case.
  EXPECT_TRUE(d.sound().missing().empty()) << "the clip does not try to play it";
  ASSERT_EQ(d.lines_with("stays silent"), 1) << ::testing::PrintToString(d.log());
  ASSERT_EQ(d.lines_with(GetParam().line), 1) << ::testing::PrintToString(d.log());
  EXPECT_EQ(d.lines_with("screen.movie"), 1);
  EXPECT_EQ(d.lines_with("bad"), 1);
}

// A number and an empty text share one message, as neither is a path. A folder inside the package
// is a case of its own: it exists, so it is not reported missing, yet it can't be played.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpokenClipBadSound,
    ::testing::Values(BadSound{"NoSetting", "{}", "no sound setting"},
                      BadSound{"NotAText", R"({"sound": 3})", "not the path of a sound"},
                      BadSound{"Empty", R"({"sound": ""})", "not the path of a sound"},
                      BadSound{"OutsideThePackage", R"({"sound": "../../etc/passwd"})", "lies outside the package"},
                      BadSound{"MissingFile", R"({"sound": "sounds/word9.mp3"})", "sounds/word9.mp3 is missing"},
                      BadSound{"AFolder", R"({"sound": "sounds"})", "sounds can't be used"}),
    [](const ::testing::TestParamInfo<BadSound>& p) { return std::string(p.param.name); });

// ---- on the exercises' items and in their overlays ------------------------------------------------

// The overlays every exercise movie below carries: Good says "good", Wrong says "try" + its
// frame on frames 2 and 3.
std::vector<std::string> overlay_symbols() {
  return {R"("Button": {"children": [{"shape": {"type": "rect", "width": 60, "height": 30, "fill": "#88cc88"}}]})",
          R"("Good": {"children": [{"name": "exitTry", "symbol": "Button"}, {"symbol": "GoodVoice"}]})",
          R"("Wrong": {"frames": 3, "children": [{"name": "exitTry", "symbol": "Button"},
                      {"symbol": "Try2", "frames": 2}, {"symbol": "Try3", "frames": 3}]})",
          voice_symbol("GoodVoice", "good"), voice_symbol("Try2", "try2"), voice_symbol("Try3", "try3"),
          R"("Selector": {"children": [{"shape": {"type": "rect", "width": 10, "height": 10, "stroke": "#ff0000"}}]})"};
}

// The exercise's symbol and its items are added to the shared overlays, and the exercise is placed
// at y 200 under the name "exercise", so the tests' paths begin with "exercise/". Item positions
// in the movies below are relative to that point.
std::string exercise_movie(const std::string& exercise, const std::vector<std::string>& items) {
  std::vector<std::string> symbols = overlay_symbols();
  symbols.push_back(exercise);
  symbols.insert(symbols.end(), items.begin(), items.end());
  return movie(R"({"name": "exercise", "symbol": "Exercise", "x": 0, "y": 200})", symbols);
}

// One row: ch11 says cat, ch12 (the right one) says dog.
std::string choice_movie() {
  return exercise_movie(R"("Exercise": {"class": "ChoiceExercise",
      "settings": {"numOfQuestion": 1, "numOfChoices": 2, "rightAns": ["2"], "selectorFrame": 1},
      "children": [{"name": "ch11", "symbol": "Cat", "x": 0, "y": 0}, {"name": "ch12", "symbol": "Dog", "x": 200, "y": 0},
                   {"name": "checkBtn", "symbol": "Button", "x": 0, "y": 300},
                   {"name": "againBtn", "symbol": "Button", "x": 100, "y": 300}]})",
                        {spoken_symbol("Cat", "cat"), spoken_symbol("Dog", "dog")});
}

// Two pictures that toggle: ch0 says cat, ch1 (the right one) says dog.
std::string pick_all_movie() {
  return exercise_movie(R"("Exercise": {"class": "PickAllExercise",
      "settings": {"numOfQuestion": 2, "rightAns": ["ch1"]},
      "children": [{"name": "ch0", "symbol": "Cat", "x": 0, "y": 0}, {"name": "ch1", "symbol": "Dog", "x": 200, "y": 0},
                   {"name": "checkBtn", "symbol": "Button", "x": 0, "y": 300},
                   {"name": "againBtn", "symbol": "Button", "x": 100, "y": 300}]})",
                        {spoken_symbol("Cat", "cat", "", 2), spoken_symbol("Dog", "dog", "", 2)});
}

// One pair: the word drag0 says cat, its picture drop0 says dog.
std::string match_movie() {
  return exercise_movie(R"("Exercise": {"class": "MatchExercise", "settings": {"pairs": 1},
      "children": [{"name": "drop0", "symbol": "Dog", "x": 0, "y": 0}, {"name": "drag0", "symbol": "Cat", "x": 300, "y": 0},
                   {"name": "checkBtn", "symbol": "Button", "x": 0, "y": 300},
                   {"name": "againBtn", "symbol": "Button", "x": 100, "y": 300}]})",
                        {spoken_symbol("Cat", "cat"), spoken_symbol("Dog", "dog")});
}

TEST(SpokenClipOnExercises, AChoiceSpeaksAndIsStillPickedAndTheOverlaysSpeakOverIt) {
  Spoken d(choice_movie());
  ASSERT_TRUE(d.click("exercise/ch11"));
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3", "sounds/cat.mp3"}));
  EXPECT_EQ(d.find("exercise")->behaviour_as<course::ChoiceExercise>()->picks(), (Files{"1"}));
  EXPECT_TRUE(d.find("exercise/selector1")->visible());
  d.click_and_show("exercise/checkBtn");
  // The first wrong check moves the count to try 2, so Wrong opens on frame 2, where Try2 sits.
  // Its voice takes over from the cat as both belong to one movie, and the music plays on because
  // this exercise's check does not stop every sound.
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3", "sounds/try2.mp3"})) << "the try-again voice of try 2";
  ASSERT_TRUE(d.click("exercise/ch12"));
  d.click_and_show("exercise/checkBtn");
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3", "sounds/good.mp3"}));
  // The second check is right, so Wrong never gets to frame 3.
  EXPECT_EQ(d.times_played("sounds/try3.mp3"), 0);
  EXPECT_TRUE(d.log().empty()) << d.log().front();
}

TEST(SpokenClipOnExercises, APickAllPictureSpeaksAndStillTogglesAndCheckAndPlayAgainSilenceIt) {
  Spoken d(pick_all_movie());
  ASSERT_TRUE(d.click("exercise/ch1"));
  EXPECT_EQ(d.frame("exercise/ch1"), 2);
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3", "sounds/dog.mp3"}));
  d.click_and_show("exercise/checkBtn");
  // Unlike in the choice exercise, the music is gone too. Good's voice survives because a clip
  // that speaks as it shows waits for the next frame, which comes after the stop made by the
  // check.
  EXPECT_EQ(d.playing(), (Files{"sounds/good.mp3"})) << "the check silences everything, then Good speaks";
  // The stop made by play again falls on Good's voice, and the tick after it shows that nothing
  // starts speaking again once the items are back to off.
  d.click_and_show("exercise/againBtn");
  EXPECT_EQ(d.playing(), Files{});
  EXPECT_EQ(d.frame("exercise/ch1"), 1);
}

TEST(SpokenClipOnExercises, AMatchWordSpeaksWhenPressedAndIsStillDragged) {
  Spoken d(match_movie());
  ASSERT_TRUE(d.drag_onto("exercise/drag0", "exercise/drop0"));
  // One start for the whole drag: the press speaks, and neither the movement nor the drop starts
  // the word again.
  EXPECT_EQ(d.times_played("sounds/cat.mp3"), 1);
  // The word began at x 300 and its picture is at 0, so equal positions show that speaking on the
  // press did not swallow the drag.
  EXPECT_EQ(d.find("exercise/drag0")->x(), d.find("exercise/drop0")->x());
  d.click_and_show("exercise/checkBtn");
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3", "sounds/good.mp3"}));
}

TEST(SpokenClipOnExercises, AnOverlayClosedFallsSilent) {
  Spoken d(choice_movie());
  ASSERT_TRUE(d.click("exercise/ch11"));
  d.click_and_show("exercise/checkBtn");
  ASSERT_EQ(d.playing(), (Files{"sounds/music.mp3", "sounds/try2.mp3"}));
  ASSERT_TRUE(d.click("exercise/exitTry"));
  // The voice leaves the tree together with the overlay, and the frame is run before the list is
  // read, as for a card that is taken off.
  d.tick();
  EXPECT_EQ(d.playing(), (Files{"sounds/music.mp3"}));
}

}  // namespace
