#include <gtest/gtest.h>

#include "tests/course/course_fixture.hpp"
#include "tools/course-build/process_runner.hpp"
#include "tools/course-build/song_audio.hpp"

namespace {

using namespace course_test;
using namespace coursebuild;

TEST(SongAudio, EachLineGetsItsOwnSlotInsideTheSongAndTheSongIsCached) {
  if (!run_program({"sox", "--version"}).ok() || !run_program({"espeak-ng", "--version"}).ok())
    GTEST_SKIP() << "sox or espeak-ng missing; run scripts/setup";
  CourseSong song;
  song.number = 1;
  song.title = "Test";
  song.lines = {"One, two, three, four, five,", "Hi", "A much longer line that takes a good while to sing"};
  song.melody = {{"C4", 1}, {"E4", 1}, {"", 1}, {"G4", 2}, {"C5", 1}};
  song.beat_seconds = 0.3;
  song.file = "songs/test.json";
  VoiceCache cache(fresh_folder("song-cache"), {});
  const VoiceSettings voice{"en-us", 120, 60};

  const SongAudio audio = make_song_audio(song, voice, cache);
  EXPECT_GT(fs::file_size(audio.mp3), 5000u);
  ASSERT_EQ(audio.line_starts.size(), 3u);
  EXPECT_GT(audio.line_starts[0], 0) << "the melody plays alone before the first line";
  for (std::size_t i = 1; i < audio.line_starts.size(); ++i)
    EXPECT_DOUBLE_EQ(audio.line_starts[i] - audio.line_starts[i - 1], audio.line_seconds);
  EXPECT_GT(audio.line_seconds, 2.0) << "the slot holds the longest line";
  EXPECT_LT(audio.line_starts.back() + audio.line_seconds, audio.seconds);
  EXPECT_EQ(cache.made(), 1);

  const SongAudio again = make_song_audio(song, voice, cache);
  EXPECT_EQ(cache.made(), 1) << "the second time comes from the cache";
  EXPECT_EQ(again.line_starts, audio.line_starts);
  EXPECT_DOUBLE_EQ(again.seconds, audio.seconds);
  for (const auto& e : fs::directory_iterator(cache.folder()))
    EXPECT_EQ(e.path().filename().string().rfind("tmp-", 0), std::string::npos) << "scratch left: " << e.path();
}

}  // namespace
