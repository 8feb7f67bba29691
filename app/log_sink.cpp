#include "app/log_sink.hpp"

#include <fstream>
#include <iostream>

namespace course_app {

bool attach_log(media::Log& log, const std::string& file) {
  if (file.empty()) {
    log.set_sink([](std::string_view line) { std::cerr << line << std::endl; });
    return true;
  }
  auto out = std::make_shared<std::ofstream>(file, std::ios::out | std::ios::trunc);
  if (!*out) return false;
  log.set_sink([out](std::string_view line) { *out << line << std::endl; });
  return true;
}

void tell_failure(media::Log& log, const std::string& log_file, const std::string& message) {
  std::cerr << "english-course: " << message << std::endl;
  if (!log_file.empty()) log.line(message);
}

}  // namespace course_app
