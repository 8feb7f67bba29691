#pragma once

#include <string>

#include "media/log.hpp"
#include "media/platform.hpp"

namespace snapshot {

// A snapshot leaves the desktop alone: a scripted click on a link or the exit button is noted
// in the log instead of opening a browser or ending anything.
class SnapshotPlatform : public media::Platform {
 public:
  explicit SnapshotPlatform(media::Log& log) : log_(log) {}
  void full_screen() override {}
  void open_address(const std::string& url) override { log_.line("snapshot: the browser would open " + url); }
  void new_mail(const std::string& address) override { log_.line("snapshot: a mail to " + address + " would start"); }
  void quit() override { log_.line("snapshot: the program would quit"); }

 private:
  media::Log& log_;
};

}  // namespace snapshot
