#pragma once

#include <functional>
#include <string>

namespace course_app {

// Looks up an environment variable: null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The program writes no files, and neither may the sound libraries SDL loads for it. Without a
// runtime directory (XDG_RUNTIME_DIR: su, sudo -u, a bare xinit, a kiosk started by a system
// service) the PulseAudio client makes one of its own to look for its server in: a folder
// ~/.config/pulse, a link in it to a fresh /tmp/pulse-XXXXXXXX, and, when a daemon can be
// started, all the daemon's state. Told which servers to try, it makes none of that and starts no
// daemon. So without a runtime directory it is given, in turn, the places a server of this user
// can listen at: the session's server in /run/user/UID, the server of a daemon that runs without
// a runtime directory (only when its link already exists), and the system-wide server.
//
// The value for PULSE_SERVER (servers separated by spaces), or empty when nothing is to be set:
// a runtime directory is there, or a grown-up chose the server or the runtime path already.
// `machine_id` names the link of a daemon without a runtime directory; a path holding white
// space is left out, as the server list can't carry it.
std::string pulse_servers_without_runtime_directory(const EnvironmentLookup& env, unsigned uid,
                                                    const std::string& machine_id);

// Sets PULSE_SERVER as above for this process, with the real environment, user and machine id.
// Called first thing in main(), before any thread starts or any library reads the environment.
void keep_sound_libraries_from_writing();

}  // namespace course_app
