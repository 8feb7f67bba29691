#pragma once

#include <unistd.h>

#include <chrono>
#include <fstream>

namespace bench {

using Clock = std::chrono::steady_clock;

// Milliseconds from `t` to now.
inline double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The process's resident memory now, in MiB (from /proc/self/statm).
inline double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

}  // namespace bench
