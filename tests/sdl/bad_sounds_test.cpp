// Sounds that are broken, hostile or not MP3 at all, played through the real mixer: nothing
// plays, one log line names each file, and no decoder is ever let loose on them.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/movie_reader.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/sdl/mp3_decoder.hpp"
#include "media/testing/driver.hpp"
#include "scratch_package.hpp"

namespace {

using media::sdl::MixerSound;
using sdl_test::ScratchPackage;

// Puts the low byte first, whatever the machine's own byte order: 4036 is 0x0fc4 and comes out as
// c4 0f 00 00. Each cast keeps just the low eight bits.
std::string le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Each byte comes
// from the top of the state, because the low bits of such a generator repeat in short cycles.
std::string noise(std::size_t n) {
  std::string out(n, '\0');
  std::uint32_t state = 12345;
  for (auto& b : out) {
    state = state * 1103515245u + 12345u;
    b = static_cast<char>(state >> 24);
  }
  return out;
}

// The headers other formats start with: each of these once decoded by content to gigabytes.
// Bytes of a literal, embedded NULs included.
template <std::size_t N>
std::string bytes_of(const char (&literal)[N]) {
  // The explicit length is what carries the embedded NULs: built from the pointer alone, kMidi
  // would end after "MThd". N also counts the literal's closing NUL, hence the minus one.
  return std::string(literal, N - 1);
}

const std::string kMidi = bytes_of("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x0c\0\xff\x51\3\0\0\1\0\xff\x2f\0");
// Lengths are passed by hand because the pieces hold NULs, so they must be kept in step with the
// text. The header's 0x22 announces a block of 34 bytes, which the pieces before the noise fill: 4
// + 6 + 8 + 16.
const std::string kFlac = std::string("fLaC\x80\0\0\x22", 8) + std::string("\x10\0\x10\0", 4) +
                          std::string(6, '\0') + std::string("\0\0\x10\xf0\xff\xff\xff\xff", 8) + std::string(16, '\0') +
                          noise(20000);  // STREAMINFO: 1 Hz, mono, endless
const std::string kVoc = std::string("Creative Voice File\x1a\x1a\0\x0a\x01\x29\x11", 26) +
                         std::string("\x01\xff\xff\xff\x00\x00", 6) + noise(1300);
// The RIFF size counts what follows the first eight bytes: 36 bytes of "WAVE", format chunk and
// data header, then 4000 of samples. The sizes agree with the content, so the file is refused for
// its format and not for damage.
const std::string kWav = "RIFF" + le32(36 + 4000) + "WAVEfmt " + le32(16) + std::string("\1\0\2\0", 4) + le32(44100) +
                         le32(44100 * 4) + std::string("\4\0\x10\0", 4) + "data" + le32(4000) + noise(4000);

// Members are built in the order they are declared, so scratch must stay ahead of package, which
// is opened on its root.
struct BadSounds : ::testing::Test {
  ScratchPackage scratch{"bad-sounds"};
  media::ContentPackage package{scratch.root()};
  media::Log log;
  std::vector<std::string> lines;

  void SetUp() override {
    // Has to be set before a test constructs its MixerSound, which opens the audio device; the
    // dummy driver needs no sound hardware.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    log.set_sink([this](std::string_view l) { lines.emplace_back(l); });
  }
  int lines_with(const std::string& fragment) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
  }
};

TEST_F(BadSounds, NothingPlaysAndEachFileIsNamedOnce) {
  const std::string tone = sdl_test::read_bytes(COURSE_FIXTURES "/sdl/sounds/tone.mp3");
  struct Case {
    const char* what;
    std::string file;
    std::string reason;   // part of the one line
  };
  // No file name here is part of another, because lines_with() searches for the bare name and
  // would otherwise count a neighbour's line. The files nowhere.mp3 and ../outside.mp3 are never
  // written.
  const std::vector<Case> cases{
      {"a MIDI file named .mp3", "midi.mp3", "it is a MIDI file, not MP3"},
      {"a FLAC file saying 1 Hz", "flac.mp3", "it is a FLAC file, not MP3"},
      {"a VOC file named .mp3", "voc.mp3", "it is a VOC file, not MP3"},
      {"a WAV file named .mp3", "wav.mp3", "it is a WAV file, not MP3"},
      {"a zero-byte file", "zero.mp3", "it is empty"},
      {"random bytes", "random.mp3", "it is not MP3 audio"},
      {"an MP3 cut inside its second frame", "cut.mp3", "it is not MP3 audio"},
      {"a folder named .mp3", "folder.mp3", "it is a folder"},
      {"a missing file", "nowhere.mp3", "missing"},
      {"a path outside the package", "../outside.mp3", "it lies outside the package"},
  };
  scratch.write("midi.mp3", kMidi);
  scratch.write("flac.mp3", kFlac);
  scratch.write("voc.mp3", kVoc);
  scratch.write("wav.mp3", kWav);
  scratch.write("zero.mp3", "");
  scratch.write("random.mp3", noise(20000));
  scratch.write("cut.mp3", tone.substr(0, 150));
  scratch.folder("folder.mp3");

  MixerSound sound(package, log);
  ASSERT_TRUE(sound.audio_open());
  // Measured once the mixer is open, so that its own buffers don't count against the 64 MiB
  // allowed below.
  const auto before = sdl_test::resident_bytes();
  for (const auto& c : cases) {
    EXPECT_EQ(sound.play(c.file, 1, false), 0u) << c.what;
    EXPECT_EQ(sound.play(c.file, 1, true), 0u) << c.what << ", streamed";
    // Two refused plays have come before this, so a count of one shows that the second was not
    // logged again.
    EXPECT_EQ(lines_with(c.file), 1) << c.what << " is named once in the log";
    EXPECT_EQ(lines_with("sound " + c.file + " can't be played: " + c.reason), 1) << c.what << " says why";
  }
  EXPECT_FALSE(sound.any_playing());
  EXPECT_LT(sdl_test::resident_bytes(), before + (std::uint64_t{64} << 20)) << "nothing was decoded to memory";
}

// The order of calls matters: the 1.57 s tone is over the 0.5 s limit, so a play that didn't ask
// for streaming takes the stream, both kinds of play are refused while it is held, and stop_all()
// gives it back.
TEST_F(BadSounds, ASoundTooLongToDecodeWholeStreamsWhileTheStreamIsFree) {
  scratch.write("tone.mp3", sdl_test::read_bytes(COURSE_FIXTURES "/sdl/sounds/tone.mp3"));   // 1.57 s
  MixerSound::Options o;
  o.max_decoded_seconds = 0.5;
  MixerSound sound(package, log, o);
  ASSERT_TRUE(sound.audio_open());
  const auto word = sound.play("tone.mp3", 1, false);
  EXPECT_NE(word, 0u) << "a word longer than the limit streams rather than being decoded whole";
  EXPECT_TRUE(sound.playing(word));
  EXPECT_EQ(sound.play("tone.mp3", 2, true), 0u) << "while another sound streams, it is refused";
  EXPECT_EQ(sound.play("tone.mp3", 2, false), 0u);
  EXPECT_EQ(lines_with("sound tone.mp3 can't be played: it lasts longer than 0.5 s"), 1);
  EXPECT_EQ(lines.size(), 1u) << "the same problem, the same single line";
  sound.stop_all();
  const auto song = sound.play("tone.mp3", 3, true);
  EXPECT_NE(song, 0u) << "once the stream is free, a long timeline sound streams";
  sound.stop_all();
}

TEST(MovieSounds, TimelineSoundsPlayFromTheBytesTheMovieCarried) {
  ScratchPackage scratch{"movie-sounds"};
  media::testing::Driver driver(scratch.root());
  auto read = media::read_movie(R"({ "format": "course-movie", "version": 1, "root": "Root",
      "symbols": { "Root": { "sounds": [ { "frame": 1, "path": "song.mp3" } ] } } })",
                                "song", "song.movie");
  ASSERT_NE(read.movie, nullptr) << read.error;
  // Must be in place before show_root_movie(), which starts the sound of frame 1. The text is no
  // MP3, which doesn't matter here: the test looks only at how the sound was asked to play.
  read.movie->asset_bytes["song.mp3"] = std::make_shared<const std::string>("the song's bytes");
  ASSERT_NE(driver.stage().show_root_movie(read.movie), nullptr);
  ASSERT_EQ(driver.sound().plays().size(), 1u);
  EXPECT_EQ(driver.sound().plays()[0].file, "song.mp3");
  EXPECT_TRUE(driver.sound().plays()[0].streamed);
  EXPECT_TRUE(driver.sound().plays()[0].with_bytes) << "the file is not read again on the main thread";
}

TEST(Mp3Decoder, DecodesOnlyMp3AndNeverPastItsLimit) {
  const std::string tone = sdl_test::read_bytes(COURSE_FIXTURES "/sdl/sounds/tone.mp3");
  const auto whole = media::sdl::decode_mp3(tone);
  ASSERT_TRUE(whole.ok()) << whole.error;
  EXPECT_EQ(whole.sample_rate, 22050);
  EXPECT_EQ(whole.channels, 1);
  EXPECT_NEAR(whole.seconds(), 1.57, 0.05);
  EXPECT_EQ(whole.samples.size(), whole.frames * 1);

  const auto capped = media::sdl::decode_mp3(tone, {.max_seconds = 0.5});
  EXPECT_TRUE(capped.too_long) << "refused by its headers";
  EXPECT_FALSE(capped.ok());
  // Junk between two copies hides the second from the header count; the decoder resyncs
  // past it and stops at the limit all the same.
  const auto hidden = media::sdl::decode_mp3(tone + "junk junk junk" + tone, {.max_seconds = 2});
  // Two copies last about 3.14 s, over this limit of 2 and under the limit of 4 used below, so the
  // limit alone decides between failure and success.
  EXPECT_TRUE(hidden.too_long);
  EXPECT_TRUE(hidden.samples.empty()) << "what was decoded before the limit is let go";
  EXPECT_TRUE(media::sdl::decode_mp3(tone + "junk junk junk" + tone, {.max_seconds = 4}).ok());

  const auto counted = media::sdl::decode_mp3(tone, {.keep_samples = false});
  EXPECT_TRUE(counted.ok());
  EXPECT_EQ(counted.frames, whole.frames) << "a check decodes as far without keeping the samples";
  EXPECT_TRUE(counted.samples.empty());

  const auto resampled = media::sdl::decode_mp3(tone, {.output_rate = 44100, .output_channels = 2});
  ASSERT_TRUE(resampled.ok()) << resampled.error;
  EXPECT_EQ(resampled.sample_rate, 44100);
  EXPECT_EQ(resampled.channels, 2);
  EXPECT_NEAR(resampled.seconds(), whole.seconds(), 0.01);

  // The last input is four bytes that begin like an MP3 frame header with no frame behind them, so
  // a matching start alone must not pass the probe.
  for (const auto& other : {kMidi, kFlac, kVoc, kWav, std::string("\xff\xfb\x90\x64", 4)})
    EXPECT_FALSE(media::sdl::probe_mp3(other).ok());
  const auto probe = media::sdl::probe_mp3(tone);
  EXPECT_TRUE(probe.ok());
  EXPECT_NEAR(probe.estimated_seconds, whole.seconds(), 0.1) << "a constant bitrate gives the length";
}

}  // namespace
