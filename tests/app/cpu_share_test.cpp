// How much CPU time the program may use: the quota files of cgroup v1 and v2, the process's
// own line in /proc/self/cgroup, and a parent's quota capping its child's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/cpu_share.hpp"

namespace {

namespace fs = std::filesystem;

// The result is quota divided by period: 25000 of every 100000 is 0.25 of a CPU, 150000 is 1.5. No
// value means no cap, and that is also the answer for empty text, a missing period and a zero
// quota.
TEST(CpuShare, QuotaFilesReadAsCpus) {
  const struct {
    const char* cpu_max;
    std::optional<double> cpus;
  } v2[] = {
      {"25000 100000\n", 0.25}, {"150000 100000", 1.5}, {"max 100000\n", std::nullopt},
      {"", std::nullopt},       {"25000", std::nullopt}, {"0 100000", std::nullopt},
  };
  // Comparing doubles exactly works here because 0.25 and 1.5 have exact binary forms.
  for (const auto& c : v2) EXPECT_EQ(course_app::quota_cpus_v2(c.cpu_max), c.cpus) << c.cpu_max;

  // In v1 the quota and the period come from two files, and -1 stands for no limit. A zero period
  // must give no value instead of a division by zero.
  const struct {
    const char* quota;
    const char* period;
    std::optional<double> cpus;
  } v1[] = {
      {"25000\n", "100000\n", 0.25}, {"-1\n", "100000\n", std::nullopt},
      {"", "", std::nullopt},        {"50000", "0", std::nullopt},
  };
  for (const auto& c : v1) EXPECT_EQ(course_app::quota_cpus_v1(c.quota, c.period), c.cpus) << c.quota;
}

TEST(CpuShare, TheCpuControllersLineGivesTheCgroup) {
  // One text holds both kinds of line, so the flag alone decides: false takes the line whose
  // controller list includes cpu, true the one with an empty list.
  const std::string v1 = "12:memory:/other\n4:cpu,cpuacct:/course/run\n0::/unified\n";
  EXPECT_EQ(course_app::cpu_cgroup_path(v1, false), "/course/run");
  EXPECT_EQ(course_app::cpu_cgroup_path(v1, true), "/unified");
  // cpuset is not cpu.
  EXPECT_EQ(course_app::cpu_cgroup_path("3:cpuset:/a\n", false), std::nullopt);
  // The root group is a found path, unlike empty text, which gives no value.
  EXPECT_EQ(course_app::cpu_cgroup_path("0::/\n", true), "/");
  EXPECT_EQ(course_app::cpu_cgroup_path("", true), std::nullopt);
}

class CgroupTree : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(root_); }
  // Opening the stream truncates the file, so writing the same name again replaces its value.
  void write(const fs::path& folder, const char* name, const char* text) {
    fs::create_directories(root_ / folder);
    std::ofstream(root_ / folder / name) << text;
  }
  const fs::path root_ = fs::temp_directory_path() / ("cpu-share-" + std::to_string(getpid()));
};

TEST_F(CgroupTree, TheSmallestQuotaOnTheWayUpCounts) {
  // The group itself has no limit, but its parent allows 50000 / 100000, so 0.5 is expected. Once
  // the group has 25000 of its own, 0.25 is the smaller and wins.
  write("", "cpu.cfs_quota_us", "-1\n");
  write("", "cpu.cfs_period_us", "100000\n");
  write("school", "cpu.cfs_quota_us", "50000\n");
  write("school", "cpu.cfs_period_us", "100000\n");
  write("school/netbook", "cpu.cfs_quota_us", "-1\n");
  write("school/netbook", "cpu.cfs_period_us", "100000\n");
  EXPECT_EQ(course_app::cgroup_quota_cpus(root_, "/school/netbook", false), 0.5);
  write("school/netbook", "cpu.cfs_quota_us", "25000\n");
  EXPECT_EQ(course_app::cgroup_quota_cpus(root_, "/school/netbook", false), 0.25);
  // The search goes up and never down: from the root it sees only -1, not the quota of school.
  EXPECT_EQ(course_app::cgroup_quota_cpus(root_, "/", false), std::nullopt);

  // v2: the root has no cpu.max; a missing one is no cap.
  write("user", "cpu.max", "max 100000\n");
  // 200000 / 100000 is 2.0, and the parent's "max" doesn't lower it.
  write("user/course", "cpu.max", "200000 100000\n");
  EXPECT_EQ(course_app::cgroup_quota_cpus(root_, "/user/course", true), 2.0);
  // The folder user/gone doesn't exist and its parent says "max", so nothing caps it.
  EXPECT_EQ(course_app::cgroup_quota_cpus(root_, "/user/gone", true), std::nullopt);
}

// The true figure depends on the machine, so only a lower bound can be checked.
TEST(CpuShare, ThisProcessHasAtLeastSomeTime) { EXPECT_GT(course_app::available_cpus(), 0.0); }

}  // namespace
