/*
 * Works out how much CPU time the process may use, as a number that can be a fraction of one CPU.
 * available_cpus() starts from the CPUs the scheduler allows, takes the process's cgroup path from
 * /proc/self/cgroup, and lowers the number to the smallest quota between that cgroup and the
 * mount's root. A quota that is missing or can't be parsed travels as nullopt and leaves the
 * number as it was.
 */
#include "app/cpu_share.hpp"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace course_app {
namespace {

// Trailing newlines are cut off because the whole text has to be used up as a number: "max", an
// empty text and a value too large for long long all give nullopt.
std::optional<long long> whole_number(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A file that can't be opened reads as empty, which the parsers above and below turn into no
// quota.
std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// nullopt means no cap here, so the other value wins; a plain comparison of the optionals would
// rank nullopt lowest.
std::optional<double> smaller(std::optional<double> a, std::optional<double> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

int cpus_to_run_on() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

}  // namespace

std::optional<double> quota_cpus_v2(std::string_view cpu_max) {
  const std::size_t space = cpu_max.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  // "quota period", the two numbers cgroup v1 keeps in two files.
  return quota_cpus_v1(cpu_max.substr(0, space), cpu_max.substr(space + 1));
}

std::optional<double> quota_cpus_v1(std::string_view quota_us, std::string_view period_us) {
  const std::optional<long long> quota = whole_number(quota_us);
  const std::optional<long long> period = whole_number(period_us);
  // Refusing a period of zero also protects the division below.
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
  return static_cast<double>(*quota) / static_cast<double>(*period);
}

std::optional<std::string> cpu_cgroup_path(std::string_view proc_self_cgroup, bool v2) {
  std::istringstream lines{std::string(proc_self_cgroup)};
  for (std::string line; std::getline(lines, line);) {
    // hierarchy-ID:controller,controller:path
    const std::size_t first = line.find(':');
    // Passes a missing first colon on as npos; adding 1 to it would wrap to 0 and search from the
    // start.
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string path = line.substr(second + 1);
    if (v2) {
      // "0::/user.slice" gives "/user.slice".
      if (line.compare(0, first, "0") == 0 && controllers.empty()) return path;
      continue;
    }
    // Whole names are compared, so "cpu,cpuacct" matches and "cpuset" doesn't.
    std::istringstream names(controllers);
    for (std::string name; std::getline(names, name, ',');)
      if (name == "cpu") return path;
  }
  return std::nullopt;
}

// The path's leading slash has to go first, since joining an absolute path would drop `mount`.
std::optional<double> cgroup_quota_cpus(const std::filesystem::path& mount, std::string_view path, bool v2) {
  std::optional<double> least;
  // From the process's own cgroup up to the mount's root: a parent's quota caps its children.
  std::filesystem::path relative = std::filesystem::path(path).relative_path();
  for (;;) {
    const std::filesystem::path folder = mount / relative;
    least = smaller(least, v2 ? quota_cpus_v2(read_file(folder / "cpu.max"))
                              : quota_cpus_v1(read_file(folder / "cpu.cfs_quota_us"),
                                              read_file(folder / "cpu.cfs_period_us")));
    // Tested after the read, so the mount itself is read too: "/a/b" reads a/b, a, then the mount.
    // Quotas of 0.5, 0.25 and none give 0.25.
    if (relative.empty()) break;
    relative = relative.parent_path();
  }
  return least;
}

double available_cpus() {
  double cpus = cpus_to_run_on();
  const std::string own = read_file("/proc/self/cgroup");
  // A v1 line listing `cpu` decides alone; the unified line is only asked for without one.
  if (const std::optional<std::string> v1 = cpu_cgroup_path(own, false)) {
    for (const char* mount : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"})
      if (std::error_code unreadable; std::filesystem::exists(std::filesystem::path(mount) / "cpu.cfs_quota_us", unreadable))
        cpus = std::min(cpus, cgroup_quota_cpus(mount, *v1, false).value_or(cpus));
  } else if (const std::optional<std::string> v2 = cpu_cgroup_path(own, true)) {
    // With no quota, value_or() compares the number with itself; 4 CPUs and a quota of 0.25 give
    // 0.25.
    cpus = std::min(cpus, cgroup_quota_cpus("/sys/fs/cgroup", *v2, true).value_or(cpus));
  }
  return cpus;
}

}  // namespace course_app
