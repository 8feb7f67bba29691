// libFuzzer target: any bytes as an MP3 of the package, decoded by the sound backend
// (SDL2_mixer on SDL's dummy audio driver) as a word, decoded whole, a few times over as a
// child presses a picture again and again, and as a song, streamed; then stopped as a screen's
// unload stops it. The mixer is opened once (it is global, and opening SDL's audio each run
// would cost most of the time); every run must leave it as it found it, so a finding still
// replays on its own.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/scratch_package.hpp"
#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/sdl/mixer_sound.hpp"

namespace {

constexpr int kChannels = 8;
constexpr int kPresses = 3;

[[noreturn]] void fail(const char* what, int value) {
  std::fprintf(stderr, "sound_fuzz: %s (%d)\n", what, value);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchPackage scratch("sound");
  static const media::ContentPackage package(scratch.root());
  static media::Log log = [] {
    media::Log made;
    // COURSE_TEST_LOG shows the log, as for the tests' driver.
    if (std::getenv("COURSE_TEST_LOG"))
      made.set_sink([](std::string_view line) { std::fprintf(stderr, "log: %.*s\n", static_cast<int>(line.size()), line.data()); });
    return made;
  }();
  // Every streamed request streams, however short the file.
  static media::sdl::MixerSound sound(package, log, media::sdl::MixerSound::Options{44100, 512, kChannels, 0});
  if (!sound.audio_open()) fail("the dummy audio driver does not open", 0);
  scratch.write("x.mp3", std::string_view(reinterpret_cast<const char*>(data), size));
  const int channels_before = sound.mixer_channels();
  media::ChannelId word = 0;
  for (int i = 0; i < kPresses; ++i) word = sound.play("x.mp3", 1, false);
  const auto song = sound.play("x.mp3", 2, true);
  // Channels are added only for sounds that play at once: a few presses never need more
  // than one more channel each.
  if (sound.mixer_channels() > channels_before + kPresses)
    fail("mixer channels grew past the sounds played", sound.mixer_channels());
  sound.update();
  (void)sound.playing(word);
  sound.stop(word);
  sound.stop_movie(2);
  (void)sound.playing(song);
  sound.stop_all();
  sound.update();
  // Once everything is stopped nothing may stay held, or a long session's memory grows with
  // every sound it ever played.
  if (sound.any_playing()) fail("a sound is still held after stop_all()", 0);
  return 0;
}
