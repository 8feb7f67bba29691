/*
 * Hands web and mail addresses to DesktopOpener and checks what reaches the helper program it
 * starts. The fixture puts a shell script in front of the real helper, and each run of the script
 * leaves one record file in a scratch directory. The helper runs on its own after the opener
 * returns, so the tests poll that directory instead of reading it once. Tests that start a helper
 * end by reaping it, so that no child process is left for the next test. The last test does
 * without the fixture and names a program that does not exist.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "media/log.hpp"
#include "media/sdl/desktop_opener.hpp"

namespace {

namespace fs = std::filesystem;
using media::sdl::DesktopOpener;

// A fake xdg-open first on PATH: it writes its argument count, its arguments one a line, where
// its stdin and stdout lead, and whether it leads its own session.
struct FakeXdgOpen : ::testing::Test {
  fs::path dir;
  std::string saved_path;
  media::Log log;
  std::vector<std::string> lines;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("fake-xdg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream script(dir / "xdg-open");
    // Inside $(...) the shell's $$ is still the script's own process id, so readlink sees the
    // script's stdin and stdout and not the substitution's pipe. Both are read before the braces
    // redirect output to the record. The record is written under a .tmp. name and then moved, so a
    // reader never meets half of one, and the process id in the name keeps simultaneous calls
    // apart.
    script << "#!/bin/sh\n"
              "out=\"" << (dir / "calls").string() << "\"\n"
              "in=$(readlink /proc/$$/fd/0); stdout=$(readlink /proc/$$/fd/1)\n"
              "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done;\n"
              "  echo \"$in\"; echo \"$stdout\";\n"
              "  sid=$(cut -d' ' -f6 /proc/$$/stat); [ \"$sid\" = \"$$\" ] && echo own-session || echo shared-session;\n"
              "} > \"$out.tmp.$$\" && mv \"$out.tmp.$$\" \"$out.$$\"\n";
    script.close();
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    // A std::string can't be made from a null pointer, so an unset PATH is saved as empty.
    saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The old PATH stays behind the scratch directory because the script itself needs readlink,
    // cut and mv.
    setenv("PATH", (dir.string() + ":" + saved_path).c_str(), 1);
    log.set_sink([this](std::string_view l) { lines.emplace_back(l); });
  }
  void TearDown() override {
    setenv("PATH", saved_path.c_str(), 1);
    fs::remove_all(dir);
  }
  // The records of the calls made so far, waiting a little for `n` of them.
  std::vector<std::vector<std::string>> calls(std::size_t n) {
    // Gives up after 500 rounds of 10 ms, about 5 s, and returns what it has, so callers check the
    // size themselves. With `n` 0 it looks once and does not wait. Records come in directory
    // order, which need not be the order of the calls.
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < 500; ++i) {
      // Each round reads the whole directory again; without this, earlier records would be counted
      // twice.
      out.clear();
      for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // An unfinished "calls.tmp.123" also begins with "calls.", so the prefix alone would let
        // it in.
        if (name.rfind("calls.", 0) != 0 || name.find(".tmp.") != std::string::npos) continue;
        std::ifstream in(e.path());
        std::vector<std::string> record;
        for (std::string l; std::getline(in, l);) record.push_back(l);
        out.push_back(record);
      }
      if (out.size() >= n) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return out;
  }
  void reap_all(DesktopOpener& opener) {
    for (int i = 0; i < 500 && opener.running() > 0; ++i) {
      opener.reap();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

TEST_F(FakeXdgOpen, AWebAddressIsOneArgumentOfADetachedHelper) {
  DesktopOpener opener(log);
  const std::string url = "https://example.org/course?unit=3&tab=1#top";
  ASSERT_TRUE(opener.open_address(url));
  auto c = calls(1);
  ASSERT_EQ(c.size(), 1u);
  // One argument makes five lines: the count, the argument, stdin, stdout and the session. A
  // second argument would make six.
  ASSERT_EQ(c[0].size(), 5u);
  EXPECT_EQ(c[0][0], "1") << "exactly one argument";
  EXPECT_EQ(c[0][1], url);
  EXPECT_EQ(c[0][2], "/dev/null") << "stdin";
  EXPECT_EQ(c[0][3], "/dev/null") << "stdout";
  EXPECT_EQ(c[0][4], "own-session");
  reap_all(opener);
  EXPECT_EQ(opener.running(), 0u);
  // Cleared so that ECHILD below can only come from waitpid, which returns 0 while a child still
  // runs and its process id if it is a zombie.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no child is left, not even a zombie";
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(FakeXdgOpen, AMailAddressGoesAsMailto) {
  DesktopOpener opener(log);
  ASSERT_TRUE(opener.new_mail("sales@example.org"));
  auto c = calls(1);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0][0], "1");
  EXPECT_EQ(c[0][1], "mailto:sales@example.org");
  reap_all(opener);
}

TEST_F(FakeXdgOpen, UnsafeAddressesNeverLeave) {
  DesktopOpener opener(log);
  const char* web[] = {"https://example.org/; rm -rf ~", "javascript:alert(1)", "file:///etc/passwd",
                       "--help", "http://", "https://exa mple.org/", "https://example.org/\n--new-window",
                       "ftp://example.org/"};
  for (const char* url : web) EXPECT_FALSE(opener.open_address(url)) << url;
  const char* mail[] = {"sales@example.org; rm -rf /", "sales@example.org?cc=x@y.org", "-x@example.org",
                        "sales@example.org,x@y.org", "no-at-sign.example.org", "a@b", "mailto:a@example.org"};
  for (const char* address : mail) EXPECT_FALSE(opener.new_mail(address)) << address;
  // Checked as well as the records, because calls(0) does not wait for a helper that is slow to
  // write.
  EXPECT_EQ(opener.running(), 0u);
  EXPECT_TRUE(calls(0).empty()) << "the helper was never started";
  // Eight web and seven mail addresses make 15 lines, one for each refusal.
  EXPECT_EQ(lines.size(), std::size(web) + std::size(mail)) << "each refusal is logged";
}

TEST_F(FakeXdgOpen, EachClickOpensAgain) {
  DesktopOpener opener(log);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(opener.open_address("https://example.org/"));
  EXPECT_EQ(calls(3).size(), 3u);
  reap_all(opener);
  EXPECT_EQ(opener.running(), 0u);
}

TEST(DesktopOpenerWithoutHelper, AMissingProgramIsLoggedAndNothingElseHappens) {
  media::Log log;
  std::vector<std::string> lines;
  log.set_sink([&](std::string_view l) { lines.emplace_back(l); });
  DesktopOpener opener(log, "no-such-opener-program");
  // The failed start has to show in the return value itself, with no child left to reap.
  EXPECT_FALSE(opener.open_address("https://example.org/"));
  EXPECT_EQ(opener.running(), 0u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no-such-opener-program"), std::string::npos) << lines[0];
}

}  // namespace
