// The program writes no files, and neither do the libraries it loads: a run as an unprivileged
// user with a fresh home and no runtime directory (su, sudo -u, a kiosk started by a system
// service) leaves nothing behind; and the rule that keeps the sound library from making a
// runtime folder of its own.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/audio_environment.hpp"
#include "child_process.hpp"
#include "xvfb_server.hpp"

namespace {

namespace fs = std::filesystem;
using app_test::ChildProcess;
using app_test::on_path;
using app_test::read_file;

// ---- the rule --------------------------------------------------------------------------------

struct ServerCase {
  const char* name;
  std::map<std::string, std::string> env;
  bool runtime_link = false;   // a daemon without a runtime directory left its link in HOME
  std::string expected;        // "LINK" stands for that link's socket
};
void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

const char* const kSession = "unix:/run/user/1234/pulse/native";
const char* const kSystem = "unix:/var/run/pulse/native";

class PulseServers : public ::testing::TestWithParam<ServerCase> {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() / ("pulse-servers-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
  }
  void TearDown() override { fs::remove_all(home); }
  fs::path home;
};

TEST_P(PulseServers, AreNamedOnlyWithoutARuntimeDirectoryOrAChoiceOfServer) {
  std::map<std::string, std::string> env = GetParam().env;
  for (auto& [name, value] : env)
    if (value == "HOME") value = home.string();
  const fs::path config = env.count("XDG_CONFIG_HOME") ? fs::path(env["XDG_CONFIG_HOME"]) / "pulse"
                                                       : home / ".config" / "pulse";
  const fs::path link = config / "0123abcd-runtime";
  if (GetParam().runtime_link) {
    fs::create_directories(config);
    fs::create_directory_symlink(home / "elsewhere", link);
  }
  const course_app::EnvironmentLookup lookup = [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  std::string expected = GetParam().expected;
  if (auto at = expected.find("LINK"); at != std::string::npos)
    expected.replace(at, 4, "unix:" + (link / "native").string());
  EXPECT_EQ(course_app::pulse_servers_without_runtime_directory(lookup, 1234, "0123abcd"), expected);
  // Naming the servers makes nothing.
  if (!GetParam().runtime_link) {
    EXPECT_FALSE(fs::exists(home / ".config"));
  }
}

const std::string kBoth = std::string(kSession) + " " + kSystem;
const std::string kWithLink = std::string(kSession) + " LINK " + kSystem;

INSTANTIATE_TEST_SUITE_P(
    Cases, PulseServers,
    ::testing::Values(
        ServerCase{"RuntimeDirectorySet", {{"XDG_RUNTIME_DIR", "/run/user/1234"}, {"HOME", "HOME"}}, false, ""},
        ServerCase{"ServerChosen", {{"PULSE_SERVER", "tcp:speaker"}, {"HOME", "HOME"}}, false, ""},
        ServerCase{"RuntimePathChosen", {{"PULSE_RUNTIME_PATH", "/somewhere"}, {"HOME", "HOME"}}, false, ""},
        ServerCase{"NoRuntimeDirectory", {{"HOME", "HOME"}}, false, kBoth},
        ServerCase{"EmptyRuntimeDirectory", {{"XDG_RUNTIME_DIR", ""}, {"HOME", "HOME"}}, false, kBoth},
        ServerCase{"NoHome", {}, false, kBoth},
        ServerCase{"DaemonWithoutRuntimeDirectory", {{"HOME", "HOME"}}, true, kWithLink},
        ServerCase{"DaemonUnderTheConfigurationHome", {{"HOME", "/nowhere"}, {"XDG_CONFIG_HOME", "HOME"}}, true,
                   kWithLink}),
    [](const ::testing::TestParamInfo<ServerCase>& p) { return std::string(p.param.name); });

TEST(PulseServersWithSpaces, LeaveOutALinkTheListCantCarry) {
  const fs::path home = fs::temp_directory_path() / ("pulse servers " + std::to_string(::getpid()));
  fs::create_directories(home / ".config" / "pulse");
  fs::create_directory_symlink(home, home / ".config" / "pulse" / "0123abcd-runtime");
  const std::string h = home.string();
  const course_app::EnvironmentLookup lookup = [&h](const char* name) -> const char* {
    return std::string(name) == "HOME" ? h.c_str() : nullptr;
  };
  EXPECT_EQ(course_app::pulse_servers_without_runtime_directory(lookup, 1234, "0123abcd"), kBoth);
  fs::remove_all(home);
}

// ---- the run ---------------------------------------------------------------------------------

// Entries owned by `uid` below `root` that were made or changed since `since`: directories of
// others are not entered, since the user can make nothing in them.
void changed_by(const fs::path& root, uid_t uid, const timespec& since, std::vector<std::string>& found) {
  std::error_code ec;
  for (fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || st.st_uid != uid) continue;
    const bool newer = st.st_ctim.tv_sec > since.tv_sec ||
                       (st.st_ctim.tv_sec == since.tv_sec && st.st_ctim.tv_nsec >= since.tv_nsec);
    if (newer) found.push_back(it->path().string());
    if (S_ISDIR(st.st_mode)) changed_by(it->path(), uid, since, found);
  }
}

struct RunAs {
  std::vector<std::string> prefix;   // the command that drops to the user
  uid_t uid = 0;
  gid_t gid = 0;
  std::string skip;                  // why the run can't be made; empty when it can
};

// Root runs the program as `nobody` (setpriv, else runuser); anyone else is unprivileged already.
RunAs unprivileged_user() {
  RunAs r;
  if (::geteuid() != 0) {
    r.uid = ::geteuid();
    r.gid = ::getegid();
    return r;
  }
  const passwd* pw = ::getpwnam("nobody");
  if (!pw) {
    r.skip = "running as root, and there is no user nobody to run the program as";
    return r;
  }
  r.uid = pw->pw_uid;
  r.gid = pw->pw_gid;
  if (on_path("setpriv")) {
    r.prefix = {"setpriv", "--reuid=" + std::to_string(r.uid), "--regid=" + std::to_string(r.gid), "--clear-groups",
                "--"};
  } else if (on_path("runuser")) {
    r.prefix = {"runuser", "-u", "nobody", "--"};
  } else {
    r.skip = "running as root, and neither setpriv nor runuser is there to run the program as nobody";
  }
  return r;
}

TEST(WritesNoFiles, ARunWithoutARuntimeDirectoryLeavesNothingBehind) {
  if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const RunAs user = unprivileged_user();
  if (!user.skip.empty()) GTEST_SKIP() << user.skip;

  const fs::path dir = fs::temp_directory_path() / ("writes-no-files-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path home = dir / "home", tmp = dir / "tmp";
  fs::create_directories(home);
  fs::create_directories(tmp);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(home.c_str(), user.uid, user.gid), 0);
    ASSERT_EQ(::chown(tmp.c_str(), user.uid, user.gid), 0);
  }
  const std::string out = (dir / "output.txt").string();   // opened before the drop: not the user's

  // The program must be reachable as that user (a build tree in a private home is not).
  {
    std::vector<std::string> probe = user.prefix;
    probe.insert(probe.end(), {"test", "-x", COURSE_PROGRAM, "-a", "-r", COURSE_PACKAGE "/" COURSE_LAUNCHER ".movie"});
    ChildProcess p(probe, {}, out);
    if (p.wait(30).value_or(-1) != 0)
      GTEST_SKIP() << "the program or its course can't be read as uid " << user.uid << " from " << COURSE_PROGRAM;
  }

  app_test::XvfbServer x(1280, 720);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";

  timespec start{};
  ::clock_gettime(CLOCK_REALTIME, &start);
  start.tv_sec -= 1;   // file times are taken from a coarse clock
  // A clean environment, as a service or `sudo -u` gives: no XDG_RUNTIME_DIR, no sound driver
  // chosen. Unprivileged runs keep their temporary files apart from other tests'.
  std::vector<std::string> argv = user.prefix;
  argv.insert(argv.end(), {"env", "-i", "HOME=" + home.string(), "DISPLAY=" + x.display(), "PATH=/usr/bin:/bin"});
  if (::geteuid() != 0) argv.push_back("TMPDIR=" + tmp.string());
  argv.insert(argv.end(), {COURSE_PROGRAM, "--log"});
  ChildProcess program(argv, {}, out);
  ASSERT_TRUE(program.started());
  // The intro shows and plays; the sound device has been opened by then.
  for (int i = 0; i < 300 && program.running() && read_file(out).find("loaded movie intro") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_NE(read_file(out).find("loaded movie intro"), std::string::npos) << read_file(out);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  program.signal(SIGTERM);
  EXPECT_EQ(program.wait(30).value_or(-1000), 0) << read_file(out);

  std::vector<std::string> found;
  changed_by(home, user.uid, start, found);
  changed_by(tmp, user.uid, start, found);
  if (::geteuid() == 0) {
    // Only the program runs as this user: anything of its own anywhere it can write is its.
    for (const char* shared : {"/tmp", "/var/tmp", "/dev/shm", "/run/user"}) changed_by(shared, user.uid, start, found);
  } else {
    // Other tests run as this user too: only what the sound library would leave is looked for.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/tmp", ec)) {
      struct stat st {};
      if (e.path().filename().string().rfind("pulse-", 0) == 0 && ::lstat(e.path().c_str(), &st) == 0 &&
          st.st_uid == user.uid && st.st_ctim.tv_sec >= start.tv_sec)
        found.push_back(e.path().string());
    }
  }
  std::string listed;
  for (const auto& f : found) listed += "\n  " + f;
  EXPECT_TRUE(found.empty()) << "made by the run as uid " << user.uid << ":" << listed << "\n" << read_file(out);
  fs::remove_all(dir);
}

}  // namespace
