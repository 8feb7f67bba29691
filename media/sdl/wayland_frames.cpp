#include "media/sdl/wayland_frames.hpp"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

// libwayland-client is not linked: the program uses the one SDL loaded, when SDL runs on
// Wayland. Its functions and interfaces are reached through pointers looked up in it, which
// these names stand for wherever its headers use them (as SDL's own Wayland driver does).
#define wl_proxy_marshal_flags (*course_wl_proxy_marshal_flags)
#define wl_proxy_get_version (*course_wl_proxy_get_version)
#define wl_proxy_add_listener (*course_wl_proxy_add_listener)
#define wl_proxy_destroy (*course_wl_proxy_destroy)
#define wl_proxy_create_wrapper (*course_wl_proxy_create_wrapper)
#define wl_proxy_wrapper_destroy (*course_wl_proxy_wrapper_destroy)
#define wl_proxy_set_queue (*course_wl_proxy_set_queue)
#define wl_display_create_queue (*course_wl_display_create_queue)
#define wl_event_queue_destroy (*course_wl_event_queue_destroy)
#define wl_display_roundtrip_queue (*course_wl_display_roundtrip_queue)
#define wl_display_dispatch_queue_pending (*course_wl_display_dispatch_queue_pending)
#define wl_display_flush (*course_wl_display_flush)
#define wl_registry_interface (*course_wl_registry_interface)
#define wl_shm_interface (*course_wl_shm_interface)
#define wl_shm_pool_interface (*course_wl_shm_pool_interface)
#define wl_buffer_interface (*course_wl_buffer_interface)
// The headers' declarations of the interfaces then read `extern const wl_interface (*name);`.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <wayland-client.h>
#pragma GCC diagnostic pop

#include <SDL.h>
#include <SDL_syswm.h>

extern "C" {
const struct wl_interface* course_wl_registry_interface = nullptr;
const struct wl_interface* course_wl_shm_interface = nullptr;
const struct wl_interface* course_wl_shm_pool_interface = nullptr;
const struct wl_interface* course_wl_buffer_interface = nullptr;
}

namespace media::sdl {

namespace {

// The most buffers a window keeps: one shown, one the server may still read, one to draw.
constexpr std::size_t kMostBuffers = 3;

// Looks every function and interface up in the libwayland-client already loaded; false when
// it isn't, or lacks one.
bool find_wayland_client(void*& library) {
  library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!library) return false;
  bool all = true;
  auto find = [&](auto& pointer, const char* name) {
    pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(dlsym(library, name));
    all = all && pointer != nullptr;
  };
  find(course_wl_proxy_marshal_flags, "wl_proxy_marshal_flags");
  find(course_wl_proxy_get_version, "wl_proxy_get_version");
  find(course_wl_proxy_add_listener, "wl_proxy_add_listener");
  find(course_wl_proxy_destroy, "wl_proxy_destroy");
  find(course_wl_proxy_create_wrapper, "wl_proxy_create_wrapper");
  find(course_wl_proxy_wrapper_destroy, "wl_proxy_wrapper_destroy");
  find(course_wl_proxy_set_queue, "wl_proxy_set_queue");
  find(course_wl_display_create_queue, "wl_display_create_queue");
  find(course_wl_event_queue_destroy, "wl_event_queue_destroy");
  find(course_wl_display_roundtrip_queue, "wl_display_roundtrip_queue");
  find(course_wl_display_dispatch_queue_pending, "wl_display_dispatch_queue_pending");
  find(course_wl_display_flush, "wl_display_flush");
  find(course_wl_registry_interface, "wl_registry_interface");
  find(course_wl_shm_interface, "wl_shm_interface");
  find(course_wl_shm_pool_interface, "wl_shm_pool_interface");
  find(course_wl_buffer_interface, "wl_buffer_interface");
  return all;
}

}  // namespace

struct WaylandFrames::Protocol {
  void* library = nullptr;
  wl_display* display = nullptr;
  wl_surface* surface = nullptr;
  wl_event_queue* queue = nullptr;
  wl_shm* shm = nullptr;

  ~Protocol() {
    if (shm) wl_shm_destroy(shm);
    if (display) wl_display_flush(display);
    if (queue) wl_event_queue_destroy(queue);
    if (library) dlclose(library);
  }
  // Events of this queue that have arrived (SDL's event pump reads them from the socket).
  void take_events() { wl_display_dispatch_queue_pending(display, queue); }
};

struct WaylandFrames::Buffer {
  Protocol& wl;
  wl_buffer* buffer = nullptr;
  void* pixels = MAP_FAILED;
  std::size_t bytes = 0;
  int width = 0, height = 0, stride = 0;
  bool held = false;       // by the server, until it sends release
  DamageRegion missed;     // what changed since this buffer was last shown

  explicit Buffer(Protocol& protocol) : wl(protocol) {}
  ~Buffer() {
    if (buffer) wl_buffer_destroy(buffer);
    if (pixels != MAP_FAILED) munmap(pixels, bytes);
  }

  static void released(void* self, wl_buffer*) { static_cast<Buffer*>(self)->held = false; }

  bool make(int w, int h, std::string& why) {
    width = w;
    height = h;
    stride = w * 4;
    bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(h);
    const int fd = memfd_create("english-course-frame", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
      why = std::string("no shared memory for a frame: ") + std::strerror(errno);
      if (fd >= 0) close(fd);
      return false;
    }
    pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
      why = std::string("shared memory can't be mapped: ") + std::strerror(errno);
      close(fd);
      return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(wl.shm, fd, static_cast<int32_t>(bytes));
    buffer = wl_shm_pool_create_buffer(pool, 0, w, h, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    static const wl_buffer_listener listener{&Buffer::released};
    wl_buffer_add_listener(buffer, &listener, this);
    // All of it is new.
    missed = DamageRegion(PixelRect{0, 0, w, h});
    missed.add_all();
    return true;
  }
};

std::unique_ptr<WaylandFrames> WaylandFrames::open(SDL_Window* window, std::string& why) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
    why = "the window is not on Wayland";
    return nullptr;
  }
  std::unique_ptr<WaylandFrames> frames(new WaylandFrames());
  frames->wl_ = std::make_unique<Protocol>();
  Protocol& wl = *frames->wl_;
  if (!find_wayland_client(wl.library)) {
    why = "libwayland-client is not loaded, or lacks a function";
    return nullptr;
  }
  wl.display = info.info.wl.display;
  wl.surface = info.info.wl.surface;
  wl.queue = wl_display_create_queue(wl.display);
  // The registry is asked through a stand-in of the display that delivers to this queue.
  auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(wl.display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), wl.queue);
  wl_registry* registry = wl_display_get_registry(display);
  wl_proxy_wrapper_destroy(display);
  static const wl_registry_listener listener{
      [](void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
        auto& protocol = *static_cast<Protocol*>(data);
        if (!protocol.shm && std::strcmp(interface, "wl_shm") == 0)
          protocol.shm = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
      },
      [](void*, wl_registry*, uint32_t) {}};
  wl_registry_add_listener(registry, &listener, &wl);
  wl_display_roundtrip_queue(wl.display, wl.queue);
  wl_registry_destroy(registry);
  if (!wl.shm) {
    why = "the Wayland server offers no shared memory (wl_shm)";
    return nullptr;
  }
  return frames;
}

WaylandFrames::~WaylandFrames() { drop_buffers(); }

void WaylandFrames::drop_buffers() { buffers_.clear(); }

WaylandFrames::Buffer* WaylandFrames::free_buffer(int width, int height, std::string& why) {
  if (!buffers_.empty() && (buffers_.front()->width != width || buffers_.front()->height != height)) {
    // A new size: the old buffers go (the server lets go of a buffer destroyed while it holds it).
    drop_buffers();
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    wl_->take_events();
    for (auto& b : buffers_)
      if (!b->held) return b.get();
    if (buffers_.size() < kMostBuffers) {
      auto b = std::make_unique<Buffer>(*wl_);
      if (!b->make(width, height, why)) return nullptr;
      buffers_.push_back(std::move(b));
      return buffers_.back().get();
    }
    // Every buffer held: wait for the server to answer what was sent so far.
    wl_display_roundtrip_queue(wl_->display, wl_->queue);
  }
  why = "the Wayland server holds every frame buffer";
  return nullptr;
}

bool WaylandFrames::present(const PixelTarget& frame, const std::vector<PixelRect>& changed, std::string& why) {
  Buffer* b = free_buffer(frame.width, frame.height, why);
  // What this frame changed is missed by every buffer not shown with it.
  for (auto& other : buffers_)
    for (const PixelRect& r : changed) other->missed.add(r);
  if (!b) return false;
  const auto* from = static_cast<const std::uint8_t*>(frame.pixels);
  auto* to = static_cast<std::uint8_t*>(b->pixels);
  for (const PixelRect& r : b->missed.rects())
    for (int y = r.y; y < r.y + r.h; ++y)
      std::memcpy(to + static_cast<std::ptrdiff_t>(y) * b->stride + r.x * 4,
                  from + static_cast<std::ptrdiff_t>(y) * frame.pitch + r.x * 4, static_cast<std::size_t>(r.w) * 4);
  b->missed.clear();
  b->held = true;
  wl_surface_attach(wl_->surface, b->buffer, 0, 0);
  // Damage in buffer pixels where the server knows it (wl_surface 4), else in the surface's
  // own units, which are the buffer's at scale 1.
  const bool in_buffer = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(wl_->surface)) >= 4;
  for (const PixelRect& r : changed) {
    if (in_buffer)
      wl_surface_damage_buffer(wl_->surface, r.x, r.y, r.w, r.h);
    else
      wl_surface_damage(wl_->surface, r.x, r.y, r.w, r.h);
  }
  wl_surface_commit(wl_->surface);
  wl_display_flush(wl_->display);
  return true;
}

}  // namespace media::sdl
