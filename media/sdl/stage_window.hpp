#pragma once

#include <memory>
#include <string>

#include "media/geometry.hpp"
#include "media/compose/viewport.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;

namespace media::sdl {

// The program's window. Full screen covers the desktop at its resolution: the window is made
// at 0,0 with the desktop mode's size (a full-screen window made smaller stays small under a
// bare X server). Windowed, it takes the stage's size, kept within the desktop.
// By default the window has no renderer and no GL context: the compositor draws into the
// window's own surface (shared memory with the X server, SDL's framebuffer acceleration off).
// With `gl`, the window is made for GL from the start (SDL would otherwise make it again for
// the GL renderer) and an SDL renderer draws: SDL's default render driver, unless one is named.
class StageWindow {
 public:
  struct Options {
    std::string title = "English course";
    bool windowed = false;
    int stage_width = 1280;
    int stage_height = 720;
    bool gl = false;
    std::string render_driver;   // with gl; empty: SDL's default pick
  };

  // Null, with the reason in `error`, when SDL can't give a window or a renderer.
  static std::unique_ptr<StageWindow> open(const Options& options, std::string& error);
  ~StageWindow();
  StageWindow(const StageWindow&) = delete;
  StageWindow& operator=(const StageWindow&) = delete;

  SDL_Window* window() const { return window_; }
  // Null unless the window was opened with `gl`.
  SDL_Renderer* renderer() const { return renderer_; }
  bool full_screen() const;
  void go_full_screen();

  // The stage fitted to the window's pixels (the renderer's output) as they are now.
  Viewport viewport() const;
  // A window position of an event (window coordinates) on the stage.
  Point to_stage(double window_x, double window_y) const;
  void show_hand_cursor(bool hand);
  // Shows the GL renderer's frame.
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
