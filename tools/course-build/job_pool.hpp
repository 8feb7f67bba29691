#pragma once

#include <functional>
#include <vector>

namespace coursebuild {

// Runs the jobs on up to `threads` threads (at least one) and waits for all of them. If any
// job throws, the others still finish and the first exception is rethrown afterwards.
void run_jobs(const std::vector<std::function<void()>>& jobs, unsigned threads);

// The number of threads to use by default: one per processor.
unsigned default_job_count();

}  // namespace coursebuild
