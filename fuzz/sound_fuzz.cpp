// libFuzzer target: any bytes as an MP3 of the package, decoded by the sound backend
// (SDL2_mixer on SDL's dummy audio driver) both as a word, decoded whole, and as a song,
// streamed; then stopped as a screen's unload stops it.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/scratch_package.hpp"
#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/sdl/mixer_sound.hpp"

namespace {

struct SoundRig {
  fuzz::ScratchPackage scratch{"sound"};
  media::ContentPackage package{scratch.root()};
  media::Log log;
  // Every streamed request streams, however short the file.
  media::sdl::MixerSound sound{package, log, media::sdl::MixerSound::Options{44100, 512, 8, 0}};
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One mixer for the process: it is global, and opening the device each run costs much.
  static SoundRig rig;
  rig.scratch.write("x.mp3", std::string_view(reinterpret_cast<const char*>(data), size));
  const auto word = rig.sound.play("x.mp3", 1, false);
  const auto song = rig.sound.play("x.mp3", 2, true);
  rig.sound.update();
  (void)rig.sound.playing(word);
  rig.sound.stop(word);
  rig.sound.stop_movie(2);
  (void)rig.sound.playing(song);
  rig.sound.stop_all();
  rig.sound.update();
  return 0;
}
