/*
 * Sends log lines to stderr or to a file. For a file, attach_log opens it and hands the descriptor
 * to a LogFile, which the log's sink shares and which closes it when the last copy of the sink
 * goes. The first failed write ends logging to that file for good.
 */
#include "app/log_sink.hpp"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <iostream>

namespace course_app {

namespace {

// The log file's descriptor, and whether writing to it has already failed (then said once).
class LogFile {
 public:
  LogFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~LogFile() { close(fd_); }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void write_line(std::string_view line) {
    if (failed_) return;
    std::string text(line);
    text += '\n';
    std::string_view rest = text;
    while (!rest.empty()) {
      // One call may take only part of the line: if 4 of 10 bytes went, the loop writes the other
      // 6.
      const ssize_t wrote = ::write(fd_, rest.data(), rest.size());
      // A signal arrived before anything was written, so the same bytes are tried again.
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        failed_ = true;
        // Whoever reads the log later finds it cut short; stderr is where the program can say why.
        std::cerr << program_invocation_short_name << ": can't write the log to " << name_ << " any more: "
                  << (wrote < 0 ? std::strerror(errno) : "nothing was written")
                  << "; the rest of this run's log is lost" << std::endl;
        return;
      }
      rest.remove_prefix(static_cast<std::size_t>(wrote));
    }
  }

 private:
  int fd_;
  std::string name_;
  bool failed_ = false;
};

}  // namespace

bool attach_log(media::Log& log, const std::string& file, std::string* why) {
  if (file.empty()) {
    log.set_sink([](std::string_view line) { std::cerr << line << std::endl; });
    return true;
  }
  // O_TRUNC drops an earlier run's log; O_CLOEXEC keeps the descriptor out of programs this one
  // executes.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  // Shared because the sink must be copyable and a LogFile is not.
  auto out = std::make_shared<LogFile>(fd, file);
  log.set_sink([out](std::string_view line) { out->write_line(line); });
  return true;
}

void tell_failure(media::Log& log, const std::string& log_file, const std::string& message) {
  std::cerr << "english-course: " << message << std::endl;
  if (!log_file.empty()) log.line(message);
}

}  // namespace course_app
