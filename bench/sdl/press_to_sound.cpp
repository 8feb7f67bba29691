// Press to the first audible sample handed to the audio device: a press on a clip whose
// handler plays a word, through the stage and the program's SDL2_mixer backend, against
// SDL_mixer playing the same file directly. The mixer's post-mix hook sees what goes to the
// device. bench_press_to_sound [presses]
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "bench_stage.hpp"
#include "media/clip.hpp"

namespace {

using Clock = std::chrono::steady_clock;
std::atomic<bool> g_armed{false};
std::atomic<Clock::rep> g_heard{0};

// On the audio thread: the first sample loud enough to hear after the press.
void post_mix(void*, Uint8* stream, int len) {
  if (!g_armed) return;
  const auto* s = reinterpret_cast<const Sint16*>(stream);
  for (int i = 0; i < len / 2; ++i) {
    if (std::abs(s[i]) > 300) {
      g_heard = Clock::now().time_since_epoch().count();
      g_armed = false;
      return;
    }
  }
}

template <class Press, class Between>
std::vector<double> measure(int presses, Press&& press, Between&& between) {
  std::vector<double> ms;
  std::mt19937 rng(7);
  for (int i = 0; i < presses; ++i) {
    // Presses fall anywhere within the device's buffer cycle.
    std::this_thread::sleep_for(std::chrono::microseconds(20000 + rng() % 15000));
    g_heard = 0;
    auto t0 = Clock::now();
    g_armed = true;
    press();
    while (g_armed && Clock::now() - t0 < std::chrono::seconds(1)) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (g_heard) ms.push_back(std::chrono::duration<double, std::milli>(Clock::duration(g_heard.load()) - t0.time_since_epoch()).count());
    Mix_HaltChannel(-1);
    between();
  }
  std::sort(ms.begin(), ms.end());
  return ms;
}

void report(const char* what, const std::vector<double>& ms, double lead_in) {
  if (ms.empty()) {
    std::printf("  %s: nothing heard\n", what);
    return;
  }
  std::printf("  %-34s median %.1f ms, 90th %.1f ms, max %.1f ms (%zu presses)\n", what, ms[ms.size() / 2] - lead_in,
              ms[ms.size() * 9 / 10] - lead_in, ms.back() - lead_in, ms.size());
}

// How long the decoded file itself stays below the loudness threshold (encoder delay and the
// tone's own start): that part is the recording's, not the player's.
double lead_in_ms(const std::string& file) {
  Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
  if (!c) return 0;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
  std::size_t n = c->alen / 2, i = 0;
  while (i < n && std::abs(s[i]) <= 300) ++i;
  Mix_FreeChunk(c);
  return 1000.0 * static_cast<double>(i / static_cast<std::size_t>(channels)) / freq;
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::atoi(argv[1]) : 40;
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
  {
    bench::BenchStage bs(std::string(COURSE_FIXTURES) + "/sdl", R"({"format": "course-movie", "version": 1,
      "root": "Root", "symbols": {"Root": {"children": [
        {"name": "word", "shape": {"type": "rect", "width": 100, "height": 100, "fill": "#ff0000"}}]}}})");
    std::printf("audio driver %s\n", bs.root.sound().driver().c_str());
    Mix_SetPostMix(post_mix, nullptr);
    media::Clip* word = bs.root.stage().root().child("root")->child("word");
    word->on(media::MouseEventType::Press, {nullptr, "say"},
             [&](const media::MouseEvent& e) { bs.root.stage().play_sound(*e.current_target, "sounds/tone.mp3"); });
    // Between presses the program's loop lets the backend rest its device, as on a still screen.
    auto ours = measure(
        presses,
        [&] {
          bs.root.stage().pointer_down({50, 50});
          bs.root.stage().pointer_up({50, 50});
        },
        [&] { bs.root.sound().update(); });
    const std::string file = std::string(COURSE_FIXTURES) + "/sdl/sounds/tone.mp3";
    // The direct baseline keeps its device running, as a plain SDL_mixer program does.
    SDL_PauseAudioDevice(2, 0);
    auto raw = measure(presses, [&] {
      static Mix_Chunk* last = nullptr;
      if (last) Mix_FreeChunk(last);
      last = Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
      Mix_PlayChannel(-1, last, 0);
    }, [] {});
    const double lead = lead_in_ms(file);
    std::printf("  the file's own lead-in of %.1f ms is left out of the figures below\n", lead);
    report("press on a clip, program backend:", ours, lead);
    report("SDL_mixer directly, same file:", raw, lead);
    Mix_SetPostMix(nullptr, nullptr);
  }
  SDL_Quit();
  return 0;
}
