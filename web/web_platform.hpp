#pragma once

#include <string>

#include "media/platform.hpp"

namespace media {
class Log;
class SoundBackend;
}  // namespace media

namespace media::web {

// The course's outward actions in a browser tab. The website opens in a new tab without a
// handle back to this one; a mail follows a mailto: link. Full screen is the Fullscreen API on
// the page, which a browser grants only inside a press: asked for at another time, the page
// keeps the wish and grants it at the next press. A tab can't close itself, so quitting leaves
// full screen, silences everything and hands over to the page's closing screen, from which
// the course can be started again; the stage is taken down by the loop once the handler that
// quit has returned.
class WebPlatform : public Platform {
 public:
  WebPlatform(Log& log, SoundBackend& sound) : log_(log), sound_(sound) {}

  void full_screen() override;
  void open_address(const std::string& url) override;
  void new_mail(const std::string& address) override;
  void quit() override;

  bool quit_requested() const { return quit_; }

 private:
  Log& log_;
  SoundBackend& sound_;
  bool quit_ = false;
};

}  // namespace media::web
