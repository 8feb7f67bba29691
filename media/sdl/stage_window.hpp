#pragma once

#include <memory>
#include <string>

#include "media/geometry.hpp"
#include "media/sdl/viewport.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;

namespace media::sdl {

// The program's window and its renderer. Full screen covers the desktop at its resolution:
// the window is made at 0,0 with the desktop mode's size (a full-screen window made smaller
// stays small under a bare X server). Windowed, it takes the stage's size, kept within the
// desktop. SDL's default render driver draws, unless one is named.
class StageWindow {
 public:
  struct Options {
    std::string title = "English course";
    bool windowed = false;
    int stage_width = 1280;
    int stage_height = 720;
    std::string render_driver;   // empty: SDL's default pick
  };

  // Null, with the reason in `error`, when SDL can't give a window or a renderer.
  static std::unique_ptr<StageWindow> open(const Options& options, std::string& error);
  ~StageWindow();
  StageWindow(const StageWindow&) = delete;
  StageWindow& operator=(const StageWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool full_screen() const;
  void go_full_screen();

  // The stage fitted to the renderer's output as it is now.
  Viewport viewport() const;
  // A window position of an event (window coordinates) on the stage.
  Point to_stage(double window_x, double window_y) const;
  void show_hand_cursor(bool hand);
  void present();

 private:
  StageWindow() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  bool hand_shown_ = false;
  int stage_width_ = 1280;
  int stage_height_ = 720;
};

}  // namespace media::sdl
