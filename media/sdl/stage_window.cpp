#include "media/sdl/stage_window.hpp"

#include <SDL.h>

#include <algorithm>

namespace media::sdl {

std::unique_ptr<StageWindow> StageWindow::open(const Options& o, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<StageWindow> w(new StageWindow());
  w->stage_width_ = std::max(1, o.stage_width);
  w->stage_height_ = std::max(1, o.stage_height);
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = desktop.h = 0;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (o.gl ? SDL_WINDOW_OPENGL : 0);
  // The window surface is then the X server's shared memory itself, not a GL texture.
  if (!o.gl) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int x = 0, y = 0, width = desktop.w, height = desktop.h;
  if (o.windowed || desktop.w <= 0 || desktop.h <= 0) {
    flags |= SDL_WINDOW_RESIZABLE;
    x = y = SDL_WINDOWPOS_CENTERED;
    width = w->stage_width_;
    height = w->stage_height_;
    if (desktop.w > 0 && desktop.h > 0) {
      // Keep the window on the desktop, stage proportions kept.
      double fit = std::min({1.0, desktop.w * 0.9 / width, desktop.h * 0.9 / height});
      width = std::max(1, static_cast<int>(width * fit));
      height = std::max(1, static_cast<int>(height * fit));
    }
  } else {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  w->window_ = SDL_CreateWindow(o.title.c_str(), x, y, width, height, flags);
  if (!w->window_) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  w->arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  w->hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  if (!o.gl) return w;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  int index = -1;
  if (!o.render_driver.empty()) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && o.render_driver == info.name) index = i;
    }
  }
  w->renderer_ = SDL_CreateRenderer(w->window_, index, 0);
  if (!w->renderer_) {
    error = std::string("no renderer: ") + SDL_GetError();
    return nullptr;
  }
  return w;
}

StageWindow::~StageWindow() {
  if (hand_) SDL_FreeCursor(hand_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool StageWindow::full_screen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void StageWindow::go_full_screen() {
  if (full_screen()) return;
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &desktop) == 0) {
    SDL_SetWindowPosition(window_, 0, 0);
    SDL_SetWindowSize(window_, desktop.w, desktop.h);
  }
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

namespace {
void output_size(SDL_Window* window, SDL_Renderer* renderer, int& w, int& h) {
  if (renderer)
    SDL_GetRendererOutputSize(renderer, &w, &h);
  else
    SDL_GetWindowSizeInPixels(window, &w, &h);
}
}  // namespace

Viewport StageWindow::viewport() const {
  int w = 0, h = 0;
  output_size(window_, renderer_, w, h);
  return Viewport::fit(stage_width_, stage_height_, w, h);
}

Point StageWindow::to_stage(double window_x, double window_y) const {
  // Window coordinates and output pixels differ on high-density screens.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  output_size(window_, renderer_, ow, oh);
  double kx = ww > 0 ? static_cast<double>(ow) / ww : 1, ky = wh > 0 ? static_cast<double>(oh) / wh : 1;
  return viewport().to_stage(Point{window_x * kx, window_y * ky});
}

void StageWindow::show_hand_cursor(bool hand) {
  if (hand == hand_shown_) return;
  hand_shown_ = hand;
  if (SDL_Cursor* c = hand ? hand_ : arrow_) SDL_SetCursor(c);
}

void StageWindow::present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

}  // namespace media::sdl
