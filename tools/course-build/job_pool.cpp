/*
 * Spreads jobs over threads by letting each worker, the calling thread included, claim the next
 * index from a shared atomic counter.
 */
#include "tools/course-build/job_pool.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace coursebuild {

void run_jobs(const std::vector<std::function<void()>>& jobs, unsigned threads) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr first_error;
  std::mutex error_mutex;
  auto worker = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      try {
        jobs[i]();
      } catch (...) {
        std::lock_guard lock(error_mutex);
        if (!first_error) first_error = std::current_exception();
      }
    }
  };
  // The inner max keeps clamp's bounds in order for an empty list; 3 jobs and 8 threads give 3.
  const std::size_t count = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(jobs.size(), 1));
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < count; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  if (first_error) std::rethrow_exception(first_error);
}

// hardware_concurrency may return 0 when the number is unknown.
unsigned default_job_count() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace coursebuild
