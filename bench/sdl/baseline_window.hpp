#pragma once

#include <SDL.h>

namespace bench {

// The baselines' window: full screen at the desktop's size, drawn through its window surface
// with SDL's framebuffer acceleration off, so that nothing but a bare software loop runs.
// Starts SDL's video, events and timer; null when either fails.
inline SDL_Window* open_baseline_window() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return nullptr;
  SDL_DisplayMode desktop{};
  SDL_GetDesktopDisplayMode(0, &desktop);
  return SDL_CreateWindow("baseline", 0, 0, desktop.w, desktop.h,
                          SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI);
}

}  // namespace bench
