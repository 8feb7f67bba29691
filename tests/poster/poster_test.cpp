/*
 * Drives course::TalkingPoster through a test driver whose sound player records each play, and
 * checks what is heard and which frame each picture stands on. A poster is loaded into a loader
 * slot and says its opening sound; a press on a btn clip cuts what is playing and says that
 * picture's word, and the completed click starts the picture's animation at frame 2. The later
 * tests use posters with missing sounds, a looping clip or no pictures. Each test calls show()
 * before it looks for clips or plays.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "media/clip.hpp"
#include "media/loader_slot.hpp"
#include "media/testing/driver.hpp"
#include "poster/talking_poster.hpp"
#include "poster/register_classes.hpp"

namespace {

using media::testing::Driver;
using media::testing::RecordingSound;

const std::string kUnits = "contents/mainScenes/units/";

// The path has no extension, as the slot's load() takes it; log lines name the same movie as
// poster.movie.
std::string poster_of(int unit) { return kUnits + "unit" + std::to_string(unit) + "/poster"; }
std::string opening_of(int unit) { return kUnits + "unit" + std::to_string(unit) + "/sounds/add-U.mp3"; }
// k is the number in the picture's name: btn1 of unit 3 says
// contents/mainScenes/units/unit3/sounds/poster/word1.mp3. The behaviour's words() hold only the
// part from sounds/ on, while the recorded plays hold the full path.
std::string word_of(int unit, int k) {
  return kUnits + "unit" + std::to_string(unit) + "/sounds/poster/word" + std::to_string(k) + ".mp3";
}

// Shows posters the way a unit tab screen does: loaded into a loader slot on the stage.
class PosterTest : public ::testing::Test {
 protected:
  PosterTest() : driver(COURSE_FIXTURES "/poster", course::register_poster_classes) {
    slot = driver.stage().create_loader_slot("");
    driver.stage().root().add_child(slot);
  }

  // A failed assertion ends show() alone, not the test that called it. A second call loads the
  // next poster into the same slot.
  void show(int unit) {
    slot->load(poster_of(unit));
    driver.settle();
    ASSERT_NE(slot->content(), nullptr) << "poster of unit " << unit << " did not load";
  }

  RecordingSound& sound() { return driver.sound(); }

  // Counts each start of the file, those cut off later included.
  int plays_of(const std::string& file) {
    int n = 0;
    for (const auto& p : sound().plays())
      if (p.file == file) ++n;
    return n;
  }

  const RecordingSound::Play& last_play() { return sound().plays().back(); }

  // Declared before the slot because this driver's stage makes the slot: members are built in this
  // order and destroyed in reverse.
  Driver driver;
  std::shared_ptr<media::LoaderSlot> slot;
};

TEST_F(PosterTest, OpeningSoundPlaysOnceForEachPosterShown) {
  show(3);
  driver.advance(3.0);
  EXPECT_EQ(plays_of(opening_of(3)), 1);
  EXPECT_EQ(sound().now_playing(), std::vector<std::string>{opening_of(3)});

  // Leaving the poster silences it; a fresh poster says its opening sound again.
  slot->unload_and_stop();
  EXPECT_TRUE(sound().now_playing().empty());
  show(3);
  EXPECT_EQ(plays_of(opening_of(3)), 2);
  EXPECT_EQ(sound().now_playing(), std::vector<std::string>{opening_of(3)});
}

TEST_F(PosterTest, EveryPictureIsWiredOnce) {
  show(24);
  auto* poster = driver.find("poster_mc");
  ASSERT_NE(poster, nullptr);
  auto* behaviour = poster->behaviour_as<course::TalkingPoster>();
  ASSERT_NE(behaviour, nullptr);
  EXPECT_EQ(behaviour->picture_count(), 24);
  ASSERT_EQ(behaviour->words().size(), 24u);
  EXPECT_EQ(behaviour->words()[23], "sounds/poster/word23.mp3");
  // The builder writes each word where the poster plays it: both take the declaration's path.
  for (int k : {0, 9, 10, 23}) EXPECT_EQ(course::TalkingPoster::word_sound(k), behaviour->words()[static_cast<std::size_t>(k)]);
  EXPECT_STREQ(course::TalkingPoster::opening_sound(), "sounds/add-U.mp3");

  behaviour->wire_pictures();  // wiring again keeps one handler per event
  for (int k = 0; k < 24; ++k) {
    auto* picture = driver.find("btn" + std::to_string(k));
    ASSERT_NE(picture, nullptr) << k;
    EXPECT_TRUE(picture->button_mode()) << k;
    // Loading the poster has wired the pictures once already, so a count of 1 means the second
    // wiring added no handler. With two press handlers btn7 would say its word twice below.
    EXPECT_EQ(picture->handler_count(media::MouseEventType::Press), 1u) << k;
    EXPECT_EQ(picture->handler_count(media::MouseEventType::Click), 1u) << k;
  }
  ASSERT_TRUE(driver.press("btn7"));
  EXPECT_EQ(plays_of(word_of(24, 7)), 1);
}

TEST_F(PosterTest, PressingTwiceRestartsTheWord) {
  show(3);
  ASSERT_TRUE(driver.click("btn1"));
  ASSERT_TRUE(driver.click("btn1"));
  ASSERT_EQ(plays_of(word_of(3, 1)), 2);
  // Three plays are recorded here, the opening sound and the word twice, so size() - 2 is the
  // word's first start.
  const auto& plays = sound().plays();
  EXPECT_TRUE(plays[plays.size() - 2].stopped) << "the first start of the word should be cut off";
  EXPECT_FALSE(plays.back().stopped);
  EXPECT_EQ(sound().now_playing(), std::vector<std::string>{word_of(3, 1)});
}

TEST_F(PosterTest, SecondPicturePressCutsTheFirstWord) {
  show(3);
  ASSERT_TRUE(driver.press("btn0"));
  ASSERT_TRUE(driver.release("btn0"));
  ASSERT_TRUE(driver.press("btn2"));
  EXPECT_EQ(sound().now_playing(), std::vector<std::string>{word_of(3, 2)});
  auto* behaviour = driver.find("poster_mc")->behaviour_as<course::TalkingPoster>();
  EXPECT_EQ(behaviour->last_pressed(), 2u);
}

TEST_F(PosterTest, OpeningSoundDoesNotResumeAfterAPress) {
  show(3);
  ASSERT_TRUE(driver.click("btn0"));
  EXPECT_EQ(sound().now_playing(), std::vector<std::string>{word_of(3, 0)});
  // Ends the word as if it had played out; the opening sound that the press cut must not come
  // back.
  sound().finish(last_play().id);
  driver.advance(5.0);
  EXPECT_TRUE(sound().now_playing().empty());
  EXPECT_EQ(plays_of(opening_of(3)), 1);
}

TEST_F(PosterTest, IndexIsEveryDigitAfterBtn) {
  show(24);
  // The two-digit numbers matter: reading one digit only would make btn12 say word 1 or 2, and
  // btn23 word 2 or 3.
  for (int k : {0, 2, 9, 10, 12, 23}) {
    ASSERT_TRUE(driver.press("btn" + std::to_string(k))) << k;
    EXPECT_EQ(last_play().file, word_of(24, k));
    EXPECT_EQ(sound().now_playing(), std::vector<std::string>{word_of(24, k)});
    driver.release("btn" + std::to_string(k));
  }
}

TEST_F(PosterTest, SameRelativePathInTwoUnitsNamesTwoFiles) {
  show(3);
  ASSERT_TRUE(driver.press("btn0"));
  // Copied now, since last_play() gives the newest play and the next poster adds its own.
  const std::string from_unit3 = last_play().file;
  driver.release("btn0");
  show(24);
  ASSERT_TRUE(driver.press("btn0"));
  const std::string from_unit24 = last_play().file;
  EXPECT_EQ(from_unit3, word_of(3, 0));
  EXPECT_EQ(from_unit24, word_of(24, 0));
}

TEST_F(PosterTest, PressSaysTheWordReleaseDoesNothingClickAnimates) {
  show(3);
  auto* picture = driver.find("btn1");
  ASSERT_NE(picture, nullptr);

  ASSERT_TRUE(driver.press("btn1"));
  EXPECT_EQ(sound().now_playing(), std::vector<std::string>{word_of(3, 1)});
  EXPECT_EQ(picture->current_frame(), 1);
  EXPECT_FALSE(picture->playing());

  // The release over the picture completes the click: the word plays on, the animation starts.
  ASSERT_TRUE(driver.release("btn1"));
  EXPECT_EQ(sound().now_playing(), std::vector<std::string>{word_of(3, 1)});
  EXPECT_EQ(plays_of(word_of(3, 1)), 1);
  EXPECT_EQ(picture->current_frame(), 2);
  EXPECT_TRUE(picture->playing());
}

TEST_F(PosterTest, PressReleasedOutsideSaysTheWordWithoutAnimation) {
  show(3);
  ASSERT_TRUE(driver.press("btn1"));
  ASSERT_TRUE(driver.release("btn2"));
  // A click would have set frame 2; the ticks also give an animation started by mistake time to
  // leave frame 1.
  driver.tick(3);
  EXPECT_EQ(sound().now_playing(), std::vector<std::string>{word_of(3, 1)});
  for (const char* name : {"btn1", "btn2"}) {
    EXPECT_EQ(driver.frame(name), 1) << name;
    EXPECT_FALSE(driver.find(name)->playing()) << name;
  }
}

TEST_F(PosterTest, ClickDuringTheAnimationRestartsItAtFrame2) {
  show(3);
  auto* picture = driver.find("btn0");
  ASSERT_TRUE(driver.click("btn0"));
  driver.tick(2);
  // Makes sure the animation has passed frame 2, or the next check would hold without a restart.
  ASSERT_GT(picture->current_frame(), 2);
  ASSERT_TRUE(driver.click("btn0"));
  EXPECT_EQ(picture->current_frame(), 2);
  EXPECT_TRUE(picture->playing());

  // Once the animation has ended on its last frame, a click plays it again from frame 2.
  driver.tick(20);
  EXPECT_EQ(picture->current_frame(), picture->total_frames());
  EXPECT_FALSE(picture->playing());
  ASSERT_TRUE(driver.click("btn0"));
  EXPECT_EQ(picture->current_frame(), 2);
}

TEST_F(PosterTest, MissingSoundsLeaveThatPressSilentAndLaterPressesWork) {
  // Unit 5's poster lacks its opening sound and the word of btn1, and stores objNum 4 for
  // its three pictures.
  show(5);
  EXPECT_TRUE(sound().now_playing().empty());
  auto* behaviour = driver.find("poster_mc")->behaviour_as<course::TalkingPoster>();
  // Counted from the btn clips the poster holds, not taken from the stored 4.
  EXPECT_EQ(behaviour->picture_count(), 3);
  EXPECT_TRUE(driver.log_contains("objNum")) << "a stored count that differs should be logged";
  EXPECT_TRUE(driver.log_contains("unit5/poster.movie"));

  ASSERT_TRUE(driver.click("btn0"));
  EXPECT_EQ(sound().now_playing(), std::vector<std::string>{word_of(5, 0)});
  ASSERT_TRUE(driver.click("btn1"));
  EXPECT_TRUE(sound().now_playing().empty()) << "the missing word is not heard, and the last word was cut";
  ASSERT_TRUE(driver.click("btn2"));
  EXPECT_EQ(sound().now_playing(), std::vector<std::string>{word_of(5, 2)});
  // No ticks pass between the clicks and this check, so btn1 still stands on the frame where its
  // animation began.
  EXPECT_EQ(driver.frame("btn1"), 2) << "a silent picture still animates on a click";
}

TEST_F(PosterTest, APosterClipThatLoopsStillGreetsOnce) {
  // Unit 9's poster clip was authored with four frames that play in a loop.
  show(9);
  // Twelve ticks are three rounds of the four frames, so a greeting tied to frame 1 would be heard
  // again.
  driver.tick(12);
  EXPECT_EQ(plays_of(opening_of(9)), 1);
  ASSERT_TRUE(driver.click("btn2"));
  driver.tick(12);
  EXPECT_EQ(sound().now_playing(), std::vector<std::string>{word_of(9, 2)});
}

TEST_F(PosterTest, APosterWithoutPicturesIsOneLine) {
  // Unit 2's poster stores objNum 4 but holds no btn0: one problem, so one line, which names
  // the movie file and the clip's path.
  show(2);
  std::vector<std::string> about_the_poster;
  // The whole log is searched, so a second line about the stored count would fail the size check.
  for (const auto& line : driver.log())
    if (line.find("unit2/poster.movie: ") != std::string::npos) about_the_poster.push_back(line);
  ASSERT_EQ(about_the_poster.size(), 1u);
  EXPECT_NE(about_the_poster[0].find("/root/poster_mc: poster holds no picture btn0"), std::string::npos)
      << about_the_poster[0];
}

}  // namespace
