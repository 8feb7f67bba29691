#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/compose/damage_region.hpp"
#include "media/sdl/compositor.hpp"

struct SDL_Window;

namespace media::sdl {

// Shows a window's frames on a Wayland server through shared memory, as the X server's shared
// memory shows them under X11: SDL 2.26's Wayland driver gives a window no surface of its own
// (its only way is GL, which on a machine without a GPU draws the whole window on the CPU at
// every frame), so the frames go straight to the window's wl_surface in wl_shm buffers, with
// only the rectangles that changed copied and damaged. The buffers are opaque (XRGB8888).
//
// The server may read a buffer until it hands it back, so there are a few, each brought up to
// date by the rectangles it missed. The protocol is spoken through the libwayland-client SDL
// loaded; events go to a queue of this object's own, so SDL's event handling never sees them.
class WaylandFrames {
 public:
  // Null, with the reason in `why`, when the window is not on Wayland or the server shares no
  // memory.
  static std::unique_ptr<WaylandFrames> open(SDL_Window* window, std::string& why);
  ~WaylandFrames();
  WaylandFrames(const WaylandFrames&) = delete;
  WaylandFrames& operator=(const WaylandFrames&) = delete;

  // Shows `frame` (the whole window, `changed` the rectangles that differ from the frame shown
  // last); false, with the reason in `why`, when it can't.
  bool present(const PixelTarget& frame, const std::vector<PixelRect>& changed, std::string& why);

 private:
  struct Buffer;
  struct Protocol;
  WaylandFrames() = default;
  // A buffer the server doesn't hold, made when fewer than the most exist; null when none is.
  Buffer* free_buffer(int width, int height, std::string& why);
  void drop_buffers();

  std::unique_ptr<Protocol> wl_;
  std::vector<std::unique_ptr<Buffer>> buffers_;
};

}  // namespace media::sdl
