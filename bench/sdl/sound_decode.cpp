// The main thread's cost of starting a decoded sound: the largest one accepted (30 s), probed,
// decoded with libmpg123 and converted for the mixer by the program's backend, against
// SDL_mixer decoding the same file itself (Mix_LoadWAV_RW). Also what refusing random bytes
// named .mp3 costs. A word over the duration limit costs at most the decode of 30 s.
// bench_sound_decode file.mp3 [runs]   (SDL's dummy audio driver; no sound card needed)
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/sdl/mixer_sound.hpp"
#include "media/sdl/mp3_decoder.hpp"

namespace {

using Clock = std::chrono::steady_clock;

template <class Run>
std::vector<double> time_runs(int runs, Run&& run) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    run();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms;
}

void report(const char* what, const std::vector<double>& ms) {
  std::printf("%-58s median %7.2f ms   max %7.2f ms\n", what, ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_sound_decode file.mp3 [runs]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  std::ifstream in(argv[1], std::ios::binary);
  auto bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const auto probe = media::sdl::probe_mp3(*bytes);
  if (!probe.ok()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], probe.error.c_str());
    return 1;
  }
  const auto decoded = media::sdl::decode_mp3(*bytes);
  std::printf("%s: %zu bytes, %.1f s at %d Hz, %d channel(s)%s\n", argv[1], bytes->size(), decoded.seconds(),
              decoded.sample_rate, decoded.channels, decoded.ok() ? "" : (" - " + decoded.error).c_str());

  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_Init(0);
  media::ContentPackage package(std::filesystem::path(argv[1]).parent_path());
  media::Log log;
  log.set_sink([](std::string_view l) { std::printf("log: %.*s\n", static_cast<int>(l.size()), l.data()); });
  media::sdl::MixerSound sound(package, log);
  if (!sound.audio_open()) return 1;

  report("probe (frame headers only)", time_runs(runs, [&] { (void)media::sdl::probe_mp3(*bytes); }));
  report("decode with libmpg123", time_runs(runs, [&] { (void)media::sdl::decode_mp3(*bytes); }));
  report("decode to the mixer's 44.1 kHz stereo as it goes", time_runs(runs, [&] {
           (void)media::sdl::decode_mp3(*bytes, {.output_rate = 44100, .output_channels = 2});
         }));
  report("play as a word: decode, convert, start (the backend)", time_runs(runs, [&] {
           sound.play("word.mp3", 1, false, bytes);
           sound.stop_all();
         }));
  report("baseline: Mix_LoadWAV_RW of the same bytes, start", time_runs(runs, [&] {
           Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
           if (c) {
             Mix_PlayChannel(-1, c, 0);
             Mix_HaltChannel(-1);
             Mix_FreeChunk(c);
           }
         }));

  // Refusals: what a bad file costs before it is turned away.
  std::string junk(32u << 20, '\0');
  std::uint32_t state = 1;
  for (auto& b : junk) b = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  report("refuse 32 MiB of random bytes named .mp3 (probe)", time_runs(runs, [&] { (void)media::sdl::probe_mp3(junk); }));
  return 0;
}
