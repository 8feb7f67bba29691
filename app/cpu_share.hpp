#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace course_app {

// How many CPUs' worth of time this process may use: the CPUs it may run on, capped by the CPU
// quota of its cgroup and of every cgroup above it (a school's netbook may give the program a
// quarter of one CPU). Whatever can't be read counts as no cap.
double available_cpus();

// The parts, apart for the tests.
// The quota in CPUs of a cgroup v2 `cpu.max` ("25000 100000": 0.25; "max 100000": none).
std::optional<double> quota_cpus_v2(std::string_view cpu_max);
// The quota in CPUs of cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us ("-1": none).
std::optional<double> quota_cpus_v1(std::string_view quota_us, std::string_view period_us);
// The process's cgroup path in the cpu hierarchy from /proc/self/cgroup: v1's line that lists
// the `cpu` controller, or else (v2 == true) the unified line "0::PATH".
std::optional<std::string> cpu_cgroup_path(std::string_view proc_self_cgroup, bool v2);
// The smallest quota of the cgroup at `path` under `mount` and of those above it.
std::optional<double> cgroup_quota_cpus(const std::filesystem::path& mount, std::string_view path, bool v2);

}  // namespace course_app
