// Loaded with LD_PRELOAD into a program being started (the course, or the minimal SDL program),
// this library writes a line to stderr as each step of a start begins and ends, with the wall
// time since START_UP_T0 (CLOCK_MONOTONIC in ms, set by the caller just before it starts the
// program) and the calling thread's CPU time:
//
//   STAMP <wall ms> cpu <thread cpu ms> <what>
//
// The steps are SDL's and Xlib's own entry points, found in the next library with dlsym, so the
// program is measured unchanged: the libraries loaded (this library's constructor runs after
// them), SDL's start, the X connection, the input method (its compose table), the window, the
// window surface and its presenting. bench/sdl/start_up_phases.py reads the lines.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double start_ms = 0;

double ms_of(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void stamp(const char* what) {
  if (start_ms == 0) {
    const char* t0 = std::getenv("START_UP_T0");
    start_ms = t0 ? std::atof(t0) : ms_of(CLOCK_MONOTONIC);
  }
  std::fprintf(stderr, "STAMP %.2f cpu %.2f %s\n", ms_of(CLOCK_MONOTONIC) - start_ms, ms_of(CLOCK_THREAD_CPUTIME_ID), what);
}

__attribute__((constructor)) void loaded() { stamp("libraries loaded"); }

}  // namespace

#define STAMPED(ret, name, params, args)                              \
  ret name params {                                                    \
    static ret(*next) params;                                          \
    if (!next) next = reinterpret_cast<ret(*) params>(dlsym(RTLD_NEXT, #name)); \
    stamp(#name " in");                                                \
    ret result = next args;                                            \
    stamp(#name " out");                                               \
    return result;                                                     \
  }

extern "C" {

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;
struct _XDisplay;
struct _XIM;
struct _XrmHashBucketRec;

STAMPED(int, SDL_Init, (std::uint32_t flags), (flags))
STAMPED(int, SDL_InitSubSystem, (std::uint32_t flags), (flags))
STAMPED(_XDisplay*, XOpenDisplay, (const char* name), (name))
STAMPED(_XIM*, XOpenIM, (_XDisplay * d, _XrmHashBucketRec * db, char* name, char* class_name), (d, db, name, class_name))
STAMPED(SDL_Window*, SDL_CreateWindow, (const char* t, int x, int y, int w, int h, std::uint32_t f), (t, x, y, w, h, f))
STAMPED(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * w), (w))
STAMPED(int, SDL_UpdateWindowSurface, (SDL_Window * w), (w))
STAMPED(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * w, const SDL_Rect* r, int n), (w, r, n))

}  // extern "C"
