// The baseline for start-up: a minimal SDL program that opens its window the way the course
// does (full screen at the desktop's size) and presents one white frame through the window
// surface (framebuffer acceleration off, as the course's default), says so on stderr, then
// waits to be ended. With the argument "gl" it presents through SDL's default renderer on a
// window made for GL, as the course does with --renderer=gl. Compare with
// `english-course --log`, whose "first frame presented" line comes at the same point.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool gl = argc > 1 && std::strcmp(argv[1], "gl") == 0;
  if (!gl) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_DisplayMode desktop{};
  SDL_GetDesktopDisplayMode(0, &desktop);
  SDL_Window* w = SDL_CreateWindow("baseline", 0, 0, desktop.w, desktop.h,
                                   SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI |
                                       (gl ? SDL_WINDOW_OPENGL : 0));
  if (!w) return 1;
  SDL_Renderer* r = nullptr;
  if (gl) {
    r = SDL_CreateRenderer(w, -1, 0);
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  } else {
    SDL_Surface* s = SDL_GetWindowSurface(w);
    if (!s) return 1;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
    SDL_UpdateWindowSurface(w);
  }
  std::fprintf(stderr, "first frame presented\n");
  std::fflush(stderr);
  SDL_Event e;
  while (SDL_WaitEvent(&e))
    if (e.type == SDL_QUIT) break;
  if (r) SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
