/*
 * Starts a helper program on a web or mail address and keeps its process id until it has ended.
 * Both public calls check the address first, then share one spawn path, which records the child. A
 * later reap polls the recorded children and drops those that are gone, so it has to be called
 * repeatedly while the program runs.
 */
#include "media/sdl/desktop_opener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "media/log.hpp"
#include "media/platform.hpp"

extern char** environ;

namespace media::sdl {

DesktopOpener::DesktopOpener(Log& log, std::string program) : log_(log), program_(std::move(program)) {}

// Polls once and doesn't block: a helper still running is left to itself.
DesktopOpener::~DesktopOpener() { reap(); }

bool DesktopOpener::open_address(const std::string& url) {
  if (!is_web_address(url)) {
    log_.line("browser: refused to open \"" + url + "\": not an http or https address");
    return false;
  }
  return spawn(url);
}

bool DesktopOpener::new_mail(const std::string& address) {
  if (!is_plain_mail_address(address)) {
    log_.line("mail: refused to write to \"" + address + "\": not a plain e-mail address");
    return false;
  }
  return spawn("mailto:" + address);
}

bool DesktopOpener::spawn(const std::string& argument) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  for (int fd = 0; fd <= 2; ++fd) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  // Its own session: the helper and the browser it starts outlive nothing of ours and take no
  // signals meant for the program's terminal.
  short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  posix_spawnattr_setflags(&attr, flags);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // A blocked or ignored signal stays so across exec, so the helper is given an empty mask and
  // default handling.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);

  // argv takes writable char pointers, hence the copies, which live until the spawn returns.
  std::string program = program_, arg = argument;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // Looks the program up in PATH and returns the error number itself, which is why rc goes to
  // strerror and not errno.
  int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    log_.line("can't open \"" + argument + "\": " + program_ + " doesn't start (" + std::strerror(rc) +
              "); install xdg-utils");
    return false;
  }
  children_.push_back(pid);
  log_.line("opened \"" + argument + "\" with " + program_);
  return true;
}

void DesktopOpener::reap() {
  std::erase_if(children_, [this](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // Zero means still running, so the id is kept for the next call.
    if (r == 0) return false;
    if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
      log_.line(program_ + " ended with status " + std::to_string(WEXITSTATUS(status)) +
                ": no browser or e-mail program could be opened");
    return true;   // ended, or not ours any more
  });
}

}  // namespace media::sdl
