#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "xvfb_server.hpp"

extern char** environ;

namespace desktop_test {

// A Wayland desktop of our own: weston with its x11 backend, in an Xvfb of its own. (Weston's
// headless backend has no seat, and SDL 2.26's Wayland driver crashes without one.) The X
// screen is weston's output, so X11's tools see what weston shows (`import -window root`) and
// their clicks reach weston's seat as its pointer (`xdotool`). kiosk-shell shows every window
// full screen, as a kiosk does; the pixman renderer keeps weston's own drawing cheap. Each
// server has a runtime folder and a socket of its own, so parallel tests never meet.
class WestonServer {
 public:
  WestonServer(int width, int height) : x_(width, height) {
    if (x_.display().empty()) return;
    namespace fs = std::filesystem;
    static int count = 0;
    runtime_ = fs::temp_directory_path() / ("weston-test-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    std::error_code ec;
    fs::remove_all(runtime_, ec);
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all);   // XDG_RUNTIME_DIR must be private
    socket_ = "wayland-test";
    std::vector<std::string> args{"weston", "--backend=x11-backend.so", "--shell=kiosk-shell.so", "--no-config",
                                  "--use-pixman", "--idle-time=0", "--socket=" + socket_,
                                  "--width=" + std::to_string(width), "--height=" + std::to_string(height)};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry(*e);
      const std::string name = entry.substr(0, entry.find('='));
      if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "XDG_RUNTIME_DIR" && name != "WAYLAND_SOCKET")
        env.push_back(entry);
    }
    env.push_back("DISPLAY=" + x_.display());
    env.push_back("XDG_RUNTIME_DIR=" + runtime_.string());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string log = (runtime_ / "weston.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawnp(&pid_, "weston", &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Weston listens once its socket is there.
    for (int i = 0; i < 2000 && pid_ > 0 && alive(); ++i) {
      if (fs::exists(runtime_ / socket_)) {
        ready_ = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~WestonServer() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ec);
  }
  WestonServer(const WestonServer&) = delete;
  WestonServer& operator=(const WestonServer&) = delete;

  bool ready() const { return ready_; }
  // The X display weston shows on, for screenshots and clicks.
  const std::string& x_display() const { return x_.display(); }
  // What a Wayland client needs to reach this server, as "NAME=value" entries.
  std::vector<std::string> client_env() const {
    return {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_.string()};
  }
  std::string log_file() const { return (runtime_ / "weston.log").string(); }

 private:
  bool alive() {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
    return !ended_;
  }

  app_test::XvfbServer x_;
  std::filesystem::path runtime_;
  std::string socket_;
  pid_t pid_ = -1;
  bool ready_ = false;
  bool ended_ = false;
};

}  // namespace desktop_test
