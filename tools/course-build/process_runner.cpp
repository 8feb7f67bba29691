/*
 * Starts a program straight from an argument vector, waits for it to end and reports whether it
 * started, its exit status and the beginning of its error output. Both run_program overloads go
 * through run_with_output, which gives the child an empty standard input, sends its output to a
 * file and reads its errors through a pipe until that closes, and only then collects the status.
 * The run_or_throw pair adds throw_unless_ok, which turns a result that isn't ok into a
 * CourseError.
 */
#include "tools/course-build/process_runner.hpp"

#include "tools/course-build/course_error.hpp"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace coursebuild {

namespace {

// Starts argv with its output on `output` ("/dev/null" to discard it) and waits for it.
ProcessResult run_with_output(const std::vector<std::string>& argv, const char* output) {
  ProcessResult result;
  if (argv.empty()) return result;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The pipe is close-on-exec so that children started at the same time by other threads do
  // not inherit it and keep it open; dup2 onto fd 2 clears the flag for our own child.
  int err_pipe[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);

  pid_t pid = 0;
  const int spawn_error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its copy of the write end, or the read loop below would never see the
  // end of the pipe.
  close(err_pipe[1]);
  if (spawn_error != 0) {
    close(err_pipe[0]);
    result.errors = "cannot start " + argv[0];
    return result;
  }
  result.started = true;

  // The pipe is emptied before waitpid: a child with more to say than the pipe holds would block
  // in its write while we waited for it.
  char buffer[1024];
  for (;;) {
    const ssize_t n = read(err_pipe[0], buffer, sizeof buffer);
    if (n > 0) {
      // The limit is tested before appending, so errors can grow to 4095 + 1024 = 5119 bytes; the
      // rest is read and dropped to keep the child from blocking.
      if (result.errors.size() < 4096) result.errors.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(err_pipe[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // exit_status is still -1 here, so ok() is false although started is true.
    if (errno != EINTR) return result;
  }
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

void throw_unless_ok(const std::vector<std::string>& argv, const ProcessResult& r) {
  if (!r.started)
    throw CourseError(argv[0] + " cannot be started (is it installed? scripts/setup installs it): " +
                      describe_command(argv));
  if (!r.ok())
    throw CourseError(argv[0] + " failed with status " + std::to_string(r.exit_status) + ": " +
                      describe_command(argv) + (r.errors.empty() ? "" : "\n" + r.errors));
}

}  // namespace

ProcessResult run_program(const std::vector<std::string>& argv) { return run_with_output(argv, "/dev/null"); }

ProcessResult run_program(const std::vector<std::string>& argv, const std::filesystem::path& output) {
  return run_with_output(argv, output.c_str());
}

std::string describe_command(const std::vector<std::string>& argv) {
  std::string line;
  for (const auto& a : argv) {
    if (!line.empty()) line += ' ';
    // An empty argument is quoted too, so that it stays visible: {"sox", "a b", ""} gives sox 'a
    // b' ''.
    const bool quote = a.find_first_of(" \t'\"") != std::string::npos || a.empty();
    line += quote ? "'" + a + "'" : a;
  }
  return line;
}

void run_or_throw(const std::vector<std::string>& argv) { throw_unless_ok(argv, run_program(argv)); }

void run_or_throw(const std::vector<std::string>& argv, const std::filesystem::path& output) {
  throw_unless_ok(argv, run_program(argv, output));
}

}  // namespace coursebuild
