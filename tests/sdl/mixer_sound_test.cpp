/*
 * Plays fixture sounds through MixerSound and judges it by the channel ids it returns, the lines
 * it logs and the samples that leave the device. For the samples, a test notes the size of the
 * output file, plays or stops a sound, waits until the file has grown by a set amount and measures
 * the loudness of that stretch. The last two tests do without the fixture, one to see what happens
 * when no driver can be opened and one to follow the device as it closes and opens again. SDL
 * takes its driver from the environment, so the variable is set before each MixerSound is built.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/sdl/mixer_sound.hpp"

namespace {

namespace fs = std::filesystem;
using media::sdl::MixerSound;

// Runs the mixer on SDL's disk audio driver, which writes what would be heard to a file as it
// plays: 16-bit stereo at 44.1 kHz.
struct DiskAudio : ::testing::Test {
  fs::path out;
  media::ContentPackage package{std::string(COURSE_FIXTURES) + "/sdl"};
  media::Log log;
  std::vector<std::string> lines;

  void SetUp() override {
    out = fs::temp_directory_path() / ("disk-audio-" + std::to_string(::getpid()) + ".raw");
    // A file left by an earlier process with the same id would otherwise count as output in
    // written().
    fs::remove(out);
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    // The disk driver waits between buffers as a real device would.
    SDL_setenv("SDL_DISKAUDIODELAY", "5", 1);
    log.set_sink([this](std::string_view l) { lines.emplace_back(l); });
  }
  // The mixer is a local of the test body, so it is already destroyed when the file is removed
  // here.
  void TearDown() override { fs::remove(out); }

  std::uintmax_t written() const {
    // The error_code form gives 0 for a file the device has not created yet, where the plain call
    // would throw.
    std::error_code ec;
    auto n = fs::file_size(out, ec);
    return ec ? 0 : n;
  }
  // Waits (up to a few seconds) until the device has written this many more bytes.
  std::uintmax_t wait_for_bytes(std::uintmax_t from, std::uintmax_t more) const {
    // Gives up after about 5 s and returns the size reached, which may be short of the target or
    // past it. Callers measure up to that size, not up to the one they asked for.
    for (int i = 0; i < 500 && written() < from + more; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return written();
  }
  // Root mean square of the samples between two byte offsets, 0..1.
  double rms(std::uintmax_t from, std::uintmax_t to) const {
    std::ifstream in(out, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    // Two bytes a sample, with left and right taken together. `to` must not be below `from`,
    // because the unsigned difference would wrap to a huge count.
    std::vector<std::int16_t> s(static_cast<std::size_t>((to - from) / 2));
    in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    // Drops the samples that were not read, whose zeros would pull the mean down.
    s.resize(static_cast<std::size_t>(in.gcount() / 2));
    if (s.empty()) return 0;
    double sum = 0;
    for (auto v : s) sum += static_cast<double>(v) * v;
    // Full scale becomes 1: samples steady at 3277 give about 0.1, the level the tests take as
    // heard.
    return std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
  }
  int lines_with(const std::string& fragment) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(fragment) != std::string::npos;
    return n;
  }
  // 4410 frames of 4 bytes, two channels of 2 bytes each: 17,640 bytes.
  static constexpr std::uintmax_t kTenthOfASecond = 44100 / 10 * 4;
};

TEST_F(DiskAudio, AWordIsHeardAndStopAllSilencesIt) {
  MixerSound sound(package, log);
  ASSERT_TRUE(sound.audio_open());
  ASSERT_EQ(sound.driver(), "disk");
  // Taken before play() so that the measured stretch can't miss the start of the tone.
  const auto before = written();
  media::ChannelId id = sound.play("sounds/tone.mp3", 1, false);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(sound.playing(id));
  const auto heard_to = wait_for_bytes(before, 4 * kTenthOfASecond);
  EXPECT_GT(rms(before, heard_to), 0.1) << "the tone is in the device's output";

  sound.stop_all();
  EXPECT_FALSE(sound.playing(id));
  EXPECT_FALSE(sound.any_playing());
  // What the device had buffered may still come out; what follows it is silence.
  const auto after_stop = wait_for_bytes(written(), kTenthOfASecond);
  // The first tenth of a second after the stop is skipped, and the next two tenths, 35,280 bytes,
  // are measured.
  const auto later = wait_for_bytes(after_stop, 2 * kTenthOfASecond);
  EXPECT_LT(rms(after_stop, later), 0.001) << "nothing sounds after stop_all";
}

TEST_F(DiskAudio, FilesThatCantPlayGiveNoChannelAndAreLoggedOnce) {
  MixerSound sound(package, log);
  ASSERT_TRUE(sound.audio_open());
  for (const char* file : {"sounds/missing.mp3", "sounds/noise.mp3", "sounds/empty.mp3"}) {
    EXPECT_EQ(sound.play(file, 1, false), 0u) << file;
    EXPECT_EQ(sound.play(file, 1, true), 0u) << file << " streamed";
    // Both attempts have failed by now, so a count of 1 means the second added no line.
    EXPECT_EQ(lines_with(file), 1) << file << " is named once in the log";
  }
  EXPECT_FALSE(sound.any_playing());
}

TEST_F(DiskAudio, BytesTheMovieCarriedAreHeardWithoutTheFile) {
  std::ifstream in(std::string(COURSE_FIXTURES) + "/sdl/sounds/tone.mp3", std::ios::binary);
  auto bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  MixerSound::Options o;
  // With the threshold at one byte, even this short tone is long enough to stream when asked.
  o.stream_from_bytes = 1;
  MixerSound sound(package, log, o);
  ASSERT_TRUE(sound.audio_open());
  for (bool streamed : {false, true}) {
    const auto before = written();
    // The path names a file the package lacks, so whatever is heard comes from `bytes`. The empty
    // log at the end shows that the lack was not reported either.
    media::ChannelId id = sound.play("sounds/only-in-the-movie.mp3", 1, streamed, bytes);
    ASSERT_NE(id, 0u) << "streamed " << streamed;
    const auto heard_to = wait_for_bytes(before, 4 * kTenthOfASecond);
    EXPECT_GT(rms(before, heard_to), 0.1) << "the tone is in the device's output, streamed " << streamed;
    sound.stop_all();
  }
  EXPECT_TRUE(lines.empty());
}

TEST_F(DiskAudio, StopMovieSilencesOnlyThatMoviesChannels) {
  MixerSound sound(package, log);
  ASSERT_TRUE(sound.audio_open());
  // The same file under two movie ids, so stopping must go by the movie and not by the sound.
  auto a = sound.play("sounds/tone.mp3", 7, false);
  auto b = sound.play("sounds/tone.mp3", 8, false);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  sound.stop_movie(7);
  EXPECT_FALSE(sound.playing(a));
  EXPECT_TRUE(sound.playing(b));
  sound.stop(b);
  EXPECT_FALSE(sound.playing(b));
  sound.stop(b);   // stopping twice does nothing
  // 0 is what play() returns on failure, so a caller may pass it on to stop() unchecked.
  sound.stop(0);
}

TEST_F(DiskAudio, StreamedSoundsStopWithTheirMovie) {
  MixerSound::Options o;
  o.stream_from_bytes = 1;
  MixerSound sound(package, log, o);
  ASSERT_TRUE(sound.audio_open());
  auto song = sound.play("sounds/tone.mp3", 3, true);
  // Only one sound streams at a time; this one is short enough to be decoded whole instead of
  // refused.
  auto second = sound.play("sounds/tone.mp3", 4, true);
  ASSERT_NE(song, 0u);
  ASSERT_NE(second, 0u) << "a second streamed sound plays as well, decoded";
  EXPECT_TRUE(sound.playing(song));
  sound.stop_movie(3);
  EXPECT_FALSE(sound.playing(song));
  EXPECT_TRUE(sound.playing(second));
  sound.stop_all();
  EXPECT_FALSE(sound.any_playing());
}

TEST_F(DiskAudio, EveryWordStartsWhenManyPlayAtOnce) {
  MixerSound::Options o;
  // Far fewer than the 20 sounds below, so the mixer has to grow past its starting size.
  o.channels = 4;
  MixerSound sound(package, log, o);
  ASSERT_TRUE(sound.audio_open());
  std::vector<media::ChannelId> ids;
  for (int i = 0; i < 20; ++i) ids.push_back(sound.play("sounds/tone.mp3", 1, false));
  for (auto id : ids) EXPECT_NE(id, 0u);
  EXPECT_GE(sound.mixer_channels(), 20) << "channels are added when all are busy";
  for (auto id : ids) EXPECT_TRUE(sound.playing(id));
}

TEST_F(DiskAudio, FinishedWordsAreReleasedOnTheMainThread) {
  MixerSound sound(package, log);
  ASSERT_TRUE(sound.audio_open());
  auto id = sound.play("sounds/blip.mp3", 1, false);
  ASSERT_NE(id, 0u);
  for (int i = 0; i < 500 && sound.any_playing(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // update() is where a finished sound is let go, so the loop must keep calling it; waiting
    // alone would not do.
    sound.update();
  }
  EXPECT_FALSE(sound.any_playing()) << "the 0.2 s blip ended and was released";
  EXPECT_FALSE(sound.playing(id));
  // Its channel is free for the next word, which is not mistaken for the finished one.
  auto next = sound.play("sounds/blip.mp3", 1, false);
  // A reused id would make the finished sound seem to play again to whoever still holds it.
  EXPECT_NE(next, id);
  EXPECT_TRUE(sound.playing(next));
}

TEST(NoSoundCard, FallsBackToTheDummyDriverAndSaysSo) {
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  media::ContentPackage package{std::string(COURSE_FIXTURES) + "/sdl"};
  media::Log log;
  std::vector<std::string> lines;
  log.set_sink([&](std::string_view l) { lines.emplace_back(l); });
  MixerSound sound(package, log);
  // Audio counts as open on the fallback too, so play() below still returns a channel and callers
  // need no special case.
  EXPECT_TRUE(sound.audio_open());
  EXPECT_EQ(sound.driver(), "dummy");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("dummy audio driver"), std::string::npos) << lines.front();
  EXPECT_NE(sound.play("sounds/tone.mp3", 1, false), 0u) << "the course runs on, silent";
}

TEST(QuietDevice, ClosesAfterAQuietMomentAndOpensForTheNextSound) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  media::ContentPackage package{std::string(COURSE_FIXTURES) + "/sdl"};
  media::Log log;
  MixerSound::Options o;
  o.close_after_ms = 50;
  MixerSound sound(package, log, o);
  ASSERT_TRUE(sound.audio_open());
  const auto first = sound.play("sounds/tone.mp3", 1, false);
  ASSERT_NE(first, 0u);
  sound.update();
  sound.rest_if_quiet();
  EXPECT_FALSE(sound.resting()) << "a sound plays: the device stays open";
  EXPECT_EQ(sound.ms_until_rest(), -1) << "no rest is due while a sound holds the device";
  // ms_until_rest() has three kinds of answer, all met in this test: -1 when no rest is due, a
  // positive wait while the quiet moment runs, and 0 once it has passed.
  sound.stop_all();
  sound.update();
  sound.rest_if_quiet();
  EXPECT_FALSE(sound.resting()) << "closed only after a quiet moment";
  EXPECT_GT(sound.ms_until_rest(), 0) << "the loop is told when to come back for it";
  // 80 ms is past the 50 ms set above, so the rest is now due.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  sound.update();
  EXPECT_FALSE(sound.resting()) << "update() never closes the device: the loop rests it on a wake-up of its own";
  EXPECT_EQ(sound.ms_until_rest(), 0);
  sound.rest_if_quiet();
  ASSERT_TRUE(sound.resting());
  EXPECT_EQ(sound.ms_until_rest(), -1) << "resting already";
  sound.stop_all();   // nothing to halt while it rests
  const auto again = sound.play("sounds/tone.mp3", 1, false);
  EXPECT_NE(again, 0u);
  EXPECT_FALSE(sound.resting());
  EXPECT_TRUE(sound.playing(again)) << "the next sound opens the device again and plays";
  // A streamed sound has to work on the reopened device as well, beside the decoded one that is
  // playing.
  const auto song = sound.play("sounds/tone.mp3", 2, true);
  EXPECT_NE(song, 0u);
  sound.stop_all();
}

}  // namespace
