#pragma once

#include <string>
#include <utility>

#include "media/log.hpp"
#include "media/platform.hpp"

namespace course_app {

// A headless run leaves the desktop alone: a click on a link or the exit button is noted in the
// log, under the program's name, instead of opening a browser or ending anything.
class HeadlessPlatform : public media::Platform {
 public:
  HeadlessPlatform(media::Log& log, std::string program) : log_(log), program_(std::move(program)) {}
  void full_screen() override {}
  void open_address(const std::string& url) override { log_.line(program_ + ": the browser would open " + url); }
  void new_mail(const std::string& address) override {
    log_.line(program_ + ": a mail to " + address + " would start");
  }
  void quit() override { log_.line(program_ + ": the program would quit"); }

 private:
  media::Log& log_;
  std::string program_;
};

}  // namespace course_app
