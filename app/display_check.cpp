/*
 * Starts SDL's video and turns down a driver that shows nothing, unless SDL_VIDEODRIVER names it.
 * start_video_on_a_display() returns an empty string with the video left running, or a one-line
 * reason with it not running. The decision lies in video_driver_shows_a_display(), which works
 * only on its arguments and so needs no SDL.
 */
#include "app/display_check.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace course_app {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of `b` as `a` has;
  // tolower needs the cast for negative chars.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Goes through the list comma by comma: "x11,dummy" names dummy. The last entry has no comma, and
// substr() then takes the rest.
bool named_in(std::string_view driver, std::string_view list) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (same_name(driver, list.substr(0, comma))) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

bool video_driver_shows_a_display(std::string_view driver, const char* asked) {
  if (!same_name(driver, "offscreen") && !same_name(driver, "dummy")) return true;
  return asked && named_in(driver, asked);
}

std::string start_video_on_a_display() {
  // The window's class ties it to the desktop entry and its icon. SDL 2.26 reads it from these
  // as its video starts (X11's WM_CLASS, Wayland's app_id), not when a window is made.
  setenv("SDL_VIDEO_X11_WMCLASS", COURSE_APP_ID, 1);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", COURSE_APP_ID, 1);
  const char* display = std::getenv("DISPLAY");
  const std::string where = display && *display ? std::string("DISPLAY is ") + display : "DISPLAY is not set";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return std::string("no display: SDL's video doesn't start (") + SDL_GetError() + "; " + where + ")";
  // A successful start isn't enough, as the driver SDL settled on may be an unseen one.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && video_driver_shows_a_display(driver, std::getenv("SDL_VIDEODRIVER"))) return "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return "no display: no X11 or Wayland server answers (" + where +
         "), so there is nowhere to show the course; SDL_VIDEODRIVER=offscreen runs it unseen on purpose";
}

}  // namespace course_app
