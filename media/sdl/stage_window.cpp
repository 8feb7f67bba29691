#include "media/sdl/stage_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "media/sdl/wayland_frames.hpp"

namespace media::sdl {

namespace {

// While one lives, Xlib's errors are counted instead of ending the program. Xlib's own handler
// exits on any error, and a GL that can't start on an X display raises one: Mesa without its
// driver falls back to indirect GLX, which the server refuses with BadValue while SDL makes the
// window. SDL loads Xlib itself, so its functions are looked up in the library SDL loaded;
// under other video drivers the trap does nothing.
class XErrorTrap {
 public:
  XErrorTrap() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    xlib_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib_) return;
    set_handler_ = reinterpret_cast<SetHandler>(dlsym(xlib_, "XSetErrorHandler"));
    sync_ = reinterpret_cast<Sync>(dlsym(xlib_, "XSync"));
    if (!set_handler_ || !sync_) return;
    errors_ = 0;
    previous_ = set_handler_(&count);
    active_ = true;
  }
  ~XErrorTrap() {
    if (active_) set_handler_(previous_);
    if (xlib_) dlclose(xlib_);
  }
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Waits for the server to answer everything sent for `window` so far; empty when no error
  // came, else a line naming the first.
  std::string errors_after(SDL_Window* window) const {
    if (!active_) return "";
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
      sync_(info.info.x11.display, False);
    if (errors_ == 0) return "";
    return "the X server refused " + std::to_string(errors_) + " of its requests (first: error " +
           std::to_string(first_error_) + " of request " + std::to_string(first_request_) + "." +
           std::to_string(first_minor_) + ")";
  }

 private:
  using Handler = int (*)(Display*, XErrorEvent*);
  using SetHandler = Handler (*)(Handler);
  using Sync = int (*)(Display*, int);

  static int count(Display*, XErrorEvent* e) {
    if (errors_++ == 0) {
      first_error_ = e->error_code;
      first_request_ = e->request_code;
      first_minor_ = e->minor_code;
    }
    return 0;
  }

  // Xlib calls its handler on the thread that talks to the server: the main thread.
  static inline int errors_ = 0;
  static inline int first_error_ = 0, first_request_ = 0, first_minor_ = 0;
  void* xlib_ = nullptr;
  SetHandler set_handler_ = nullptr;
  Sync sync_ = nullptr;
  Handler previous_ = nullptr;
  bool active_ = false;
};

}  // namespace

StageWindow::Placement StageWindow::placement(const Options& o, int stage_width, int stage_height) {
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = desktop.h = 0;
  Placement at{0, 0, desktop.w, desktop.h, SDL_WINDOW_ALLOW_HIGHDPI};
  if (o.windowed || desktop.w <= 0 || desktop.h <= 0) {
    at.flags |= SDL_WINDOW_RESIZABLE;
    at.x = at.y = SDL_WINDOWPOS_CENTERED;
    at.width = stage_width;
    at.height = stage_height;
    if (desktop.w > 0 && desktop.h > 0) {
      // Keep the window on the desktop, stage proportions kept.
      double fit = std::min({1.0, desktop.w * 0.9 / at.width, desktop.h * 0.9 / at.height});
      at.width = std::max(1, static_cast<int>(at.width * fit));
      at.height = std::max(1, static_cast<int>(at.height * fit));
    }
  } else {
    at.flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  return at;
}

Viewport StageWindow::planned_viewport(const Options& options) {
  const int stage_width = std::max(1, options.stage_width), stage_height = std::max(1, options.stage_height);
  const Placement at = placement(options, stage_width, stage_height);
  return Viewport::fit(stage_width, stage_height, at.width, at.height);
}

std::unique_ptr<StageWindow> StageWindow::open(const Options& o, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<StageWindow> w(new StageWindow());
  w->stage_width_ = std::max(1, o.stage_width);
  w->stage_height_ = std::max(1, o.stage_height);
  const Placement at = placement(o, w->stage_width_, w->stage_height_);

  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
  // The window surface is then the X server's shared memory itself, not a GL texture.
  if (!o.gl) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // An opaque window: a GL framebuffer without alpha gives a compositor nothing to blend the
  // desktop through.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  std::string refused;
  {
    XErrorTrap trap;
    w->window_ = SDL_CreateWindow(o.title.c_str(), at.x, at.y, at.width, at.height,
                                  at.flags | (o.gl ? SDL_WINDOW_OPENGL : 0));
    refused = trap.errors_after(w->window_);
  }
  if (!w->window_ || !refused.empty()) {
    const std::string why = refused.empty() ? std::string(SDL_GetError()) : refused;
    w->close();
    error = (o.gl ? "no window for GL on video driver " : "no window on video driver ") + driver + ": " + why;
    return nullptr;
  }
  if (o.gl) {
    if (!w->add_renderer(o.render_driver, error)) return nullptr;
    w->presenting_ = Presenting::Gl;
  } else if (!SDL_GetWindowSurface(w->window_)) {
    // No surface of its own on this video driver. On Wayland the frames go to the server in
    // shared memory, as they do to an X server. Else they go through a renderer: SDL's own
    // stand-in would upload the whole window to a texture at every update, where the
    // compositor's changed rectangles go up alone.
    if (o.wayland_shared_memory)
      w->wayland_ = WaylandFrames::open(w->window_, w->detour_);
    else
      w->detour_ = "shared memory not asked for";
    if (w->wayland_) {
      w->presenting_ = Presenting::WaylandSharedMemory;
      w->detour_.clear();
    } else if (!w->add_renderer("", error)) {
      error = "no way to draw: the window has no surface of its own on video driver " + driver +
              ", and no renderer starts on it (" + error + ")";
      return nullptr;
    } else {
      w->presenting_ = Presenting::StreamingTexture;
    }
  }
  w->arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  w->hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  return w;
}

bool StageWindow::add_renderer(const std::string& render_driver, std::string& error) {
  XErrorTrap trap;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  int index = -1;
  if (!render_driver.empty()) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && render_driver == info.name) index = i;
    }
  }
  // SDL makes the window again for GL if it was not made for it.
  renderer_ = SDL_CreateRenderer(window_, index, 0);
  if (!renderer_) error = std::string("no renderer: ") + SDL_GetError();
  if (const std::string refused = trap.errors_after(window_); !refused.empty()) error = "GL doesn't start: " + refused;
  if (!error.empty()) {
    close();
    return false;
  }
  int alpha_bits = 0;
  framebuffer_alpha_ = SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha_bits) == 0 && alpha_bits > 0;
  return true;
}

void StageWindow::close() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
}

StageWindow::~StageWindow() {
  // Once SDL's video has stopped, the window and everything on it are gone with it.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (hand_) SDL_FreeCursor(hand_);
  if (arrow_) SDL_FreeCursor(arrow_);
  wayland_.reset();
  close();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string StageWindow::renderer_name() const {
  if (presenting_ == Presenting::WaylandSharedMemory) return "Wayland shared memory";
  if (!renderer_) return "window surface";
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  const std::string name = info.name ? info.name : "?";
  return presenting_ == Presenting::StreamingTexture ? "streaming texture on " + name : name;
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
  if (!renderer_) return;
  if (framebuffer_alpha_) make_opaque(renderer_);
  SDL_RenderPresent(renderer_);
}

bool StageWindow::make_opaque(SDL_Renderer* renderer) {
  // Colour: none of the source, all of what is there; alpha: all of the source (1).
  const SDL_BlendMode alpha_to_one =
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD);
  SDL_BlendMode before = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer, &before);
  if (SDL_SetRenderDrawBlendMode(renderer, alpha_to_one) != 0) return false;
  SDL_Rect keep{};
  const bool clipped = SDL_RenderIsClipEnabled(renderer);
  if (clipped) SDL_RenderGetClipRect(renderer, &keep);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  const bool filled = SDL_RenderFillRect(renderer, nullptr) == 0;
  if (clipped) SDL_RenderSetClipRect(renderer, &keep);
  SDL_SetRenderDrawBlendMode(renderer, before);
  return filled;
}

}  // namespace media::sdl
