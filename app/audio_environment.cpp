#include "app/audio_environment.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace course_app {

namespace fs = std::filesystem;

namespace {

bool set_and_not_empty(const EnvironmentLookup& env, const char* name) {
  const char* value = env(name);
  return value && *value;
}

bool has_white_space(const std::string& s) { return s.find_first_of(" \t\n\r\f\v") != std::string::npos; }

// The folder libpulse keeps its configuration in: $XDG_CONFIG_HOME/pulse, else ~/.config/pulse.
fs::path pulse_config_folder(const EnvironmentLookup& env) {
  if (set_and_not_empty(env, "XDG_CONFIG_HOME")) return fs::path(env("XDG_CONFIG_HOME")) / "pulse";
  if (set_and_not_empty(env, "HOME")) return fs::path(env("HOME")) / ".config" / "pulse";
  return {};
}

// The machine id libpulse names its runtime link after, as it reads it.
std::string machine_id() {
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(file);
    std::string id;
    if (in >> id && !id.empty()) return id;
  }
  return {};
}

}  // namespace

std::string pulse_servers_without_runtime_directory(const EnvironmentLookup& env, unsigned uid,
                                                    const std::string& machine_id) {
  if (set_and_not_empty(env, "XDG_RUNTIME_DIR") || env("PULSE_SERVER") || env("PULSE_RUNTIME_PATH")) return {};

  std::vector<std::string> sockets{"/run/user/" + std::to_string(uid) + "/pulse/native"};
  // A daemon started without a runtime directory listens behind the link libpulse made for it;
  // the link is only looked at, never made.
  const fs::path config = pulse_config_folder(env);
  if (!config.empty() && !machine_id.empty()) {
    const fs::path link = config / (machine_id + "-runtime");
    std::error_code ec;
    if (fs::is_symlink(link, ec) || fs::is_directory(link, ec)) sockets.push_back((link / "native").string());
  }
  sockets.push_back("/var/run/pulse/native");

  std::string servers;
  for (const auto& socket : sockets) {
    if (has_white_space(socket)) continue;
    if (!servers.empty()) servers += ' ';
    servers += "unix:" + socket;
  }
  return servers;
}

void keep_sound_libraries_from_writing() {
  const std::string servers = pulse_servers_without_runtime_directory(
      [](const char* name) { return static_cast<const char*>(std::getenv(name)); }, ::getuid(), machine_id());
  if (!servers.empty()) ::setenv("PULSE_SERVER", servers.c_str(), 1);
}

}  // namespace course_app
