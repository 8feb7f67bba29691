#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace media {
class Log;
}

namespace media::sdl {

// Hands a web address or a "mailto:" address to the desktop's own choice of program through
// `xdg-open`. The address is one argument of a direct exec (never a shell), the helper runs in
// its own session with its stdio on /dev/null and is never waited for: without a desktop it
// waits for the browser it starts. reap() collects the helpers that have ended, so none stays a
// zombie. Only addresses that pass media::is_web_address or is_plain_mail_address leave.
class DesktopOpener {
 public:
  explicit DesktopOpener(Log& log, std::string program = "xdg-open");
  ~DesktopOpener();
  DesktopOpener(const DesktopOpener&) = delete;
  DesktopOpener& operator=(const DesktopOpener&) = delete;

  // Whether a helper was started.
  bool open_address(const std::string& url);
  bool new_mail(const std::string& address);
  // Collects ended helpers without blocking; call once per tick.
  void reap();
  std::size_t running() const { return children_.size(); }

 private:
  bool spawn(const std::string& argument);

  Log& log_;
  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace media::sdl
