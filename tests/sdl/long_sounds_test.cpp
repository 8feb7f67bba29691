// Long sounds that start together: one streams, and each of the others is refused with the real
// reason, naming the sound that streams already.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie_file.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/sdl/mp3_decoder.hpp"
#include "media/stage.hpp"
#include "media/testing/recording_platform.hpp"
#include "media/testing/sync_movie_source.hpp"
#include "scratch_package.hpp"

namespace {

// The 1.57 s tone ten times over, frame after frame: a 16 s MP3, too long to be decoded whole.
std::string long_tone() {
  // An MP3 is a run of self-contained frames, so copies set end to end still decode as one longer
  // sound: 10 times 1.57 s is 15.7 s.
  const std::string tone = sdl_test::read_bytes(COURSE_FIXTURES "/sdl/sounds/tone.mp3");
  std::string out;
  for (int i = 0; i < 10; ++i) out += tone;
  return out;
}

}  // namespace

TEST(LongSounds, ThreeLongTimelineSoundsOnOneFrameStreamOneAndTheOthersSayWhy) {
  // Set before MixerSound is built, since SDL reads the driver's name when audio is opened; the
  // dummy driver needs no sound card.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  sdl_test::ScratchPackage scratch{"long-sounds"};
  const std::string song = long_tone();
  // Guards the premise: were the song within the limit, all three could be decoded whole and
  // nothing would be refused.
  ASSERT_GT(media::sdl::probe_mp3(song).estimated_seconds, media::sdl::kMaxDecodedSeconds);
  for (const char* name : {"music/a.mp3", "music/b.mp3", "music/c.mp3"}) scratch.write(name, song);
  scratch.write("song.movie", R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {"Root": {
      "sounds": [{"path": "music/a.mp3"}, {"path": "music/b.mp3"}, {"path": "music/c.mp3"}]}}})");

  media::ContentPackage package(scratch.root());
  media::Log log;
  std::vector<std::string> lines;
  log.set_sink([&](std::string_view l) { lines.emplace_back(l); });
  media::sdl::MixerSound sound(package, log);
  ASSERT_TRUE(sound.audio_open());
  media::testing::RecordingPlatform platform;
  media::testing::SyncMovieSource movies(package);
  media::ClassRegistry classes;
  // Declared after the services it is handed, so it is destroyed before them.
  media::Stage stage(media::StageServices{
      .publisher = {}, .package = package, .sound = sound, .platform = platform, .movies = movies, .classes = classes, .log = log});
  auto loaded = media::load_movie_file(package, "song");
  ASSERT_NE(loaded.movie, nullptr) << loaded.error;
  // Showing the movie is enough to start its sounds; no tick is needed before the checks below.
  ASSERT_NE(stage.show_root_movie(loaded.movie), nullptr);

  EXPECT_TRUE(sound.any_playing()) << "the first streams";
  for (const char* refused : {"music/b.mp3", "music/c.mp3"}) {
    // The whole line is compared, so the 12 s written here must change along with
    // kMaxDecodedSeconds. The 16 s is 15.7 s rounded.
    const std::string line = std::string("sound ") + refused +
                             " can't be played: it lasts longer than 12 s (about 16 s), the longest sound decoded whole, "
                             "so it can only stream, and music/a.mp3 streams already: one long sound streams at a time";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << ::testing::PrintToString(lines);
  }
  // Just the two refusals: the sound that streams logs nothing.
  EXPECT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);

  // Once the stream is free, a long sound streams again.
  sound.stop_all();
  // This file was refused a moment ago, so its playing now shows that a refusal for a busy stream
  // is not remembered against the file.
  EXPECT_NE(sound.play("music/b.mp3", loaded.movie->id, true), 0u);
  sound.stop_all();
}
