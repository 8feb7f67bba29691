// Frame cost of a full redraw of a screen of 200 pictures at 1920 x 1080, as a ratio to raw
// SDL drawing the same pixels the same way. Run under a display (Xvfb 1920x1080):
//   bench_frame_cost [frames] [compositor | gl [render-driver]]
// compositor (the default): the compositor redraws the whole window surface every frame,
// against SDL_BlitSurface of the same 200 surfaces onto it; gl: the scene renderer through an
// SDL renderer, against SDL_RenderCopy of the same textures.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_stage.hpp"
#include "media/sdl/gl_window_renderer.hpp"
#include "media/sdl/stage_window.hpp"
#include "media/sdl/surface_window_renderer.hpp"

namespace {

double ms_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

// Runs a frame function `frames` times after a warm-up; milliseconds per frame.
template <class Frame>
double per_frame(int frames, Frame&& frame) {
  for (int i = 0; i < 10; ++i) frame();
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) frame();
  return ms_since(t0) / frames;
}

SDL_FRect place(int p) {
  return {static_cast<float>((p % 14) * 136 + 8), static_cast<float>((p / 14) * 72 + 4), 128, 128};
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  const std::string mode = argc > 2 ? argv[2] : "compositor";
  const bool gl = mode == "gl";
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
  media::sdl::StageWindow::Options o;
  o.stage_width = 1920;
  o.stage_height = 1080;
  o.gl = gl;
  o.render_driver = gl && argc > 3 ? argv[3] : "";
  std::string error;
  auto window = media::sdl::StageWindow::open(o, error);
  if (!window) {
    std::fprintf(stderr, "bench_frame_cost: %s\n", error.c_str());
    return 1;
  }
  const auto v = window->viewport();
  bench::BenchStage bs(std::string(COURSE_FIXTURES) + "/sdl/render", bench::pictures_movie(200));
  std::vector<std::uint32_t> pixels(128 * 128, 0xe620c040u);
  double ours = 0, raw = 0;
  std::string name;
  if (gl) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window->renderer(), &info);
    name = info.name;
    media::sdl::GlWindowRenderer renderer(*window, bs.root.package(), bs.log);
    ours = per_frame(frames, [&] {
      renderer.render(bs.root.stage());
      pump();
    });
    SDL_RenderReadPixels(window->renderer(), nullptr, 0, nullptr, 0);   // finish the GL queue
    SDL_Texture* tex =
        SDL_CreateTexture(window->renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 128, 128);
    SDL_UpdateTexture(tex, nullptr, pixels.data(), 128 * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    raw = per_frame(frames, [&] {
      SDL_SetRenderDrawColor(window->renderer(), 0, 0, 0, 255);
      SDL_RenderClear(window->renderer());
      for (int p = 0; p < 200; ++p) {
        SDL_FRect dst = place(p);
        SDL_SetTextureAlphaMod(tex, 230);
        SDL_RenderCopyF(window->renderer(), tex, nullptr, &dst);
      }
      window->present();
      pump();
    });
    SDL_RenderReadPixels(window->renderer(), nullptr, 0, nullptr, 0);
    SDL_DestroyTexture(tex);
  } else {
    name = "window surface";
    media::sdl::SurfaceWindowRenderer renderer(*window, bs.root.package(), bs.log);
    ours = per_frame(frames, [&] {
      renderer.damage_all();
      renderer.render(bs.root.stage());
      pump();
    });
    SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 128, 128, 32, 128 * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(sprite, 230);
    raw = per_frame(frames, [&] {
      SDL_Surface* s = SDL_GetWindowSurface(window->window());
      SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
      for (int p = 0; p < 200; ++p) {
        SDL_FRect f = place(p);
        SDL_Rect dst{static_cast<int>(f.x), static_cast<int>(f.y), 128, 128};
        SDL_BlitSurface(sprite, nullptr, s, &dst);
      }
      SDL_UpdateWindowSurface(window->window());
      pump();
    });
    SDL_FreeSurface(sprite);
  }
  std::printf("renderer %s, output %dx%d, %d frames of 200 pictures, full redraws\n", name.c_str(), v.output_width,
              v.output_height, frames);
  std::printf("  program: %.3f ms/frame\n  raw SDL: %.3f ms/frame\n  ratio:   %.2f\n", ours, raw, ours / raw);
  window.reset();
  SDL_Quit();
  return 0;
}
