#pragma once

#include <memory>
#include <string>

#include "media/geometry.hpp"
#include "media/compose/viewport.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;

namespace media::sdl {

class WaylandFrames;

// The program's window. Full screen covers the desktop at its resolution: the window is made
// at 0,0 with the desktop mode's size (a full-screen window made smaller stays small under a
// bare X server). Windowed, it takes the stage's size, kept within the desktop.
//
// How its frames reach the screen:
// - by default through the window's own surface, with no renderer and no GL context (under X11
//   shared memory with the server; SDL's framebuffer acceleration off);
// - where the video driver gives a window no surface of its own (SDL 2.26's Wayland driver has
//   none: its windows are all made for GL): on Wayland, in shared memory buffers of the window's
//   Wayland surface (WaylandFrames), else through a streaming texture of an SDL renderer;
// - with `gl`, through an SDL renderer on a window made for GL from the start (SDL would
//   otherwise make it again for the GL renderer): SDL's default render driver, unless one is
//   named.
// GL windows ask for a framebuffer without alpha, so a compositor that blends windows by alpha
// shows none of the desktop through them; where the driver gives alpha anyway, each frame is
// made opaque before it is presented.
class StageWindow {
 public:
  struct Options {
    std::string title = "English course";
    bool windowed = false;
    int stage_width = 1280;
    int stage_height = 720;
    bool gl = false;
    std::string render_driver;   // with gl; empty: SDL's default pick
    // Off: a Wayland window's frames go through a streaming texture instead (for comparisons).
    bool wayland_shared_memory = true;
  };
  enum class Presenting { WindowSurface, WaylandSharedMemory, StreamingTexture, Gl };

  // Null, with the reason in `error`, when SDL can't give a window or a renderer. A GL that
  // fails to start (no driver, or a display whose GL refuses contexts) is such a failure, never
  // the end of the program: the X errors it raises are caught while the window is made.
  static std::unique_ptr<StageWindow> open(const Options& options, std::string& error);
  // The viewport a window opened at `options` will most likely have, once SDL's video runs and
  // before the window is made (which waits for the window manager): its size at the desktop
  // mode. A desktop that scales its windows may give the window other pixels.
  static Viewport planned_viewport(const Options& options);
  ~StageWindow();
  StageWindow(const StageWindow&) = delete;
  StageWindow& operator=(const StageWindow&) = delete;

  SDL_Window* window() const { return window_; }
  Presenting presenting() const { return presenting_; }
  // The renderer frames go through; null when they go through the window's surface.
  SDL_Renderer* renderer() const { return renderer_; }
  // The Wayland buffers frames go in; null unless presenting() is WaylandSharedMemory.
  WaylandFrames* wayland_frames() const { return wayland_.get(); }
  // For the log: "window surface", "Wayland shared memory", "streaming texture on opengl", or
  // the GL renderer's name.
  std::string renderer_name() const;
  // Why the frames don't go the way a window of this driver would take first; empty when they do.
  const std::string& detour() const { return detour_; }
  bool full_screen() const;
  void go_full_screen();

  // The stage fitted to the window's pixels (the renderer's output) as they are now.
  Viewport viewport() const;
  // A window position of an event (window coordinates) on the stage.
  Point to_stage(double window_x, double window_y) const;
  void show_hand_cursor(bool hand);
  // Shows the frame drawn through the renderer, opaque.
  void present();

  // Sets the alpha of every pixel of the renderer's target to 1 and leaves its colours as they
  // are. False when the renderer can't (SDL's software renderer blends in fixed ways only).
  static bool make_opaque(SDL_Renderer* renderer);
  // Whether present() makes frames opaque: the framebuffer keeps an alpha channel.
  bool makes_frames_opaque() const { return framebuffer_alpha_; }

 private:
  StageWindow() = default;
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    unsigned flags = 0;
  };
  // Where and how big open() makes the window, and its flags.
  static Placement placement(const Options& o, int stage_width, int stage_height);
  // Puts an SDL renderer on the window; false with the reason in `error`, leaving no window.
  bool add_renderer(const std::string& render_driver, std::string& error);
  void close();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  std::unique_ptr<WaylandFrames> wayland_;
  std::string detour_;
  Presenting presenting_ = Presenting::WindowSurface;
  bool framebuffer_alpha_ = false;
  bool hand_shown_ = false;
  int stage_width_ = 1280;
  int stage_height_ = 720;
};

}  // namespace media::sdl
