#pragma once

#include <string>

#include "media/platform.hpp"
#include "media/sdl/desktop_opener.hpp"

namespace media {
class Log;
}

namespace media::sdl {

class StageWindow;

// The program's outward actions: full screen on its window, the browser and mail through the
// desktop, and quitting, which ends the event loop. In a window chosen by a grown-up
// (--windowed), the launcher's switch to full screen is left out.
class SdlPlatform : public Platform {
 public:
  SdlPlatform(StageWindow* window, Log& log, bool allow_full_screen);

  void full_screen() override;
  void open_address(const std::string& url) override;
  void new_mail(const std::string& address) override;
  void quit() override { quit_ = true; }

  bool quit_requested() const { return quit_; }
  // Once per tick: collects the desktop helpers that have ended.
  void reap() { opener_.reap(); }

 private:
  StageWindow* window_;
  Log& log_;
  bool allow_full_screen_;
  DesktopOpener opener_;
  bool quit_ = false;
};

}  // namespace media::sdl
