/*
 * Passes full screen requests to the stage window, and addresses and mail to the desktop opener.
 */
#include "media/sdl/sdl_platform.hpp"

#include "media/log.hpp"
#include "media/sdl/stage_window.hpp"

namespace media::sdl {

SdlPlatform::SdlPlatform(StageWindow* window, Log& log, bool allow_full_screen)
    : window_(window), log_(log), allow_full_screen_(allow_full_screen), opener_(log) {}

void SdlPlatform::full_screen() {
  // With no window the request is dropped silently; a refusal by allow_full_screen_ is logged
  // instead.
  if (!window_) return;
  if (!allow_full_screen_) {
    log_.once("full screen left out: the program runs in a window (--windowed)");
    return;
  }
  window_->go_full_screen();
}

void SdlPlatform::open_address(const std::string& url) { opener_.open_address(url); }

void SdlPlatform::new_mail(const std::string& address) { opener_.new_mail(address); }

}  // namespace media::sdl
