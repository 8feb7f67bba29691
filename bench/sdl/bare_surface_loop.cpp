// The baseline for the intro's CPU: a bare SDL loop on the window surface (framebuffer
// acceleration off) that moves the intro's five pictures over its background at 24 fps and
// presents only the changed rectangles. The pictures are rasterised once, at the size they
// show at on a 1080p screen, before the loop starts. Runs until ended.
//   bench_bare_surface_loop PACKAGE_DIR
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "baseline_window.hpp"
#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/sdl/picture_library.hpp"

namespace {

struct Sprite {
  SDL_Surface* surface = nullptr;
  media::sdl::Bitmap bitmap;   // the surface's pixels
  double x = 0, y = 0;
  SDL_Rect at{};
};

// The intro's pictures: file, size and place on the 1280 x 720 stage.
struct Placed {
  const char* path;
  double size, x, y;
};
constexpr Placed kPictures[] = {
    {"pics/1f31e.svg", 320, 480, 60},  {"pics/1f9d2.svg", 170, 260, 190}, {"pics/1f4da.svg", 170, 850, 190},
    {"pics/1f388.svg", 120, 120, 70},  {"pics/2b50.svg", 120, 1040, 70},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_bare_surface_loop PACKAGE_DIR\n");
    return 2;
  }
  SDL_Window* w = bench::open_baseline_window();
  SDL_Surface* screen = w ? SDL_GetWindowSurface(w) : nullptr;
  if (!screen) return 1;
  const double scale = std::min(screen->w / 1280.0, screen->h / 720.0);

  media::ContentPackage package(argv[1]);
  media::Log log;
  media::sdl::PictureLibrary pictures(package, log);
  std::vector<Sprite> sprites;
  for (const auto& p : kPictures) {
    Sprite s;
    media::ImageGraphic image{p.path, p.size, p.size};
    auto frame = media::RasterFrame::of(media::Rect{0, 0, p.size, p.size}, scale, scale);
    s.bitmap = pictures.rasterise(image, nullptr, frame);
    if (s.bitmap.empty()) continue;
    s.surface = SDL_CreateRGBSurfaceWithFormatFrom(s.bitmap.pixels.data(), s.bitmap.width, s.bitmap.height, 32,
                                                   s.bitmap.width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(s.surface, SDL_BLENDMODE_BLEND);
    s.x = p.x * scale;
    s.y = p.y * scale;
    sprites.push_back(std::move(s));
  }
  // The intro's background: sky, and grass along the bottom.
  const Uint32 sky = SDL_MapRGB(screen->format, 0xdf, 0xf3, 0xff), grass = SDL_MapRGB(screen->format, 0xd8, 0xf0, 0xc8);
  const int grass_top = static_cast<int>(520 * scale);
  auto background = [&](const SDL_Rect& r) {
    SDL_Rect top = r, bottom = r;
    top.h = std::max(0, std::min(r.y + r.h, grass_top) - r.y);
    bottom.y = std::max(r.y, grass_top);
    bottom.h = r.y + r.h - bottom.y;
    if (top.h > 0) SDL_FillRect(screen, &top, sky);
    if (bottom.h > 0) SDL_FillRect(screen, &bottom, grass);
  };
  auto draw_in = [&](const SDL_Rect& r) {
    SDL_SetClipRect(screen, &r);
    background(r);
    for (auto& s : sprites) {
      SDL_Rect at = s.at;
      SDL_BlitSurface(s.surface, nullptr, screen, &at);
    }
    SDL_SetClipRect(screen, nullptr);
  };
  for (auto& s : sprites) s.at = {static_cast<int>(s.x), static_cast<int>(s.y), s.surface->w, s.surface->h};
  draw_in(SDL_Rect{0, 0, screen->w, screen->h});
  SDL_UpdateWindowSurface(w);

  std::vector<SDL_Rect> changed;
  Uint64 frame = 0;
  const Uint32 start = SDL_GetTicks();
  bool running = true;
  while (running) {
    SDL_Event e;
    const Uint32 next = start + static_cast<Uint32>((frame + 1) * 1000 / 24);
    const Uint32 now = SDL_GetTicks();
    if (SDL_WaitEventTimeout(&e, next > now ? static_cast<int>(next - now) : 0))
      do {
        if (e.type == SDL_QUIT) running = false;
      } while (SDL_PollEvent(&e));
    if (SDL_GetTicks() < next) continue;
    ++frame;
    changed.clear();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      Sprite& s = sprites[i];
      // Each picture bobs up and down by 12 px, out of step with the others.
      const int y = static_cast<int>(s.y + 12 * scale * std::sin(static_cast<double>(frame) / 6 + static_cast<double>(i)));
      SDL_Rect old = s.at;
      s.at.y = y;
      SDL_Rect both;
      SDL_UnionRect(&old, &s.at, &both);
      changed.push_back(both);
    }
    for (const auto& r : changed) draw_in(r);
    SDL_UpdateWindowSurfaceRects(w, changed.data(), static_cast<int>(changed.size()));
  }
  for (auto& s : sprites) SDL_FreeSurface(s.surface);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
