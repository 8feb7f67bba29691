#pragma once

#include <string>
#include <string_view>

namespace course_app {

// SDL falls back to its offscreen video driver when no X11 or Wayland server answers, and the
// course would then play where nobody sees it, never ending by itself. So the offscreen and
// dummy drivers count as a display only when SDL_VIDEODRIVER names them (tests and tools do).
// `asked` is SDL_VIDEODRIVER's value (null when unset): one driver or a comma-separated list.
bool video_driver_shows_a_display(std::string_view driver, const char* asked);

// Starts SDL's video, its windows' class set to the application id (COURSE_APP_ID, the
// desktop entry's StartupWMClass), and checks it reached a display. Empty when it did; otherwise the one line
// to tell the grown-up, starting "no display", and video is stopped again.
std::string start_video_on_a_display();

}  // namespace course_app
