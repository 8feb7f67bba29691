// Frame cost of a screen of 200 pictures at 1920 x 1080 drawn by the program's renderer, as a
// ratio to raw SDL drawing the same textures with the same renderer. Run under a display
// (Xvfb 1920x1080): bench_frame_cost [frames] [render-driver]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_stage.hpp"
#include "media/clip.hpp"
#include "media/sdl/scene_renderer.hpp"
#include "media/sdl/stage_window.hpp"

namespace {

double ms_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  const std::string driver = argc > 2 ? argv[2] : "";
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
  media::sdl::StageWindow::Options o;
  o.stage_width = 1920;
  o.stage_height = 1080;
  o.gl = true;
  o.render_driver = driver;
  std::string error;
  auto window = media::sdl::StageWindow::open(o, error);
  if (!window) {
    std::fprintf(stderr, "bench_frame_cost: %s\n", error.c_str());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window->renderer(), &info);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(window->renderer(), &ow, &oh);

  bench::BenchStage bs(std::string(COURSE_FIXTURES) + "/sdl/render", bench::pictures_movie(200));
  media::sdl::SceneRenderer renderer(window->renderer(), bs.package, bs.log);
  auto pump = [] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  };
  // Warm-up: the textures are made once.
  for (int i = 0; i < 10; ++i) {
    renderer.draw(*bs.stage, window->viewport());
    window->present();
    pump();
  }
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    renderer.draw(*bs.stage, window->viewport());
    window->present();
    pump();
  }
  SDL_RenderReadPixels(window->renderer(), nullptr, 0, nullptr, 0);   // finish the GL queue
  const double ours = ms_since(t0) / frames;

  // Raw SDL: the same 200 textures of 128 px, alpha-blended at the same places.
  const media::Clip& root = bs.stage->root();
  (void)root;
  std::vector<std::uint32_t> pixels(128 * 128, 0xe620c040u);
  SDL_Texture* tex = SDL_CreateTexture(window->renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 128, 128);
  SDL_UpdateTexture(tex, nullptr, pixels.data(), 128 * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  auto raw_frame = [&] {
    SDL_SetRenderDrawColor(window->renderer(), 0, 0, 0, 255);
    SDL_RenderClear(window->renderer());
    for (int p = 0; p < 200; ++p) {
      SDL_FRect dst{static_cast<float>((p % 14) * 136 + 8), static_cast<float>((p / 14) * 72 + 4), 128, 128};
      SDL_SetTextureAlphaMod(tex, 230);
      SDL_RenderCopyF(window->renderer(), tex, nullptr, &dst);
    }
    window->present();
    pump();
  };
  for (int i = 0; i < 10; ++i) raw_frame();
  t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) raw_frame();
  SDL_RenderReadPixels(window->renderer(), nullptr, 0, nullptr, 0);
  const double raw = ms_since(t0) / frames;
  SDL_DestroyTexture(tex);

  std::printf("renderer %s, output %dx%d, %d frames of 200 pictures\n", info.name, ow, oh, frames);
  std::printf("  program renderer: %.3f ms/frame\n  raw SDL:          %.3f ms/frame\n  ratio:            %.2f\n",
              ours, raw, ours / raw);
  window.reset();
  SDL_Quit();
  return 0;
}
