#include "media/log.hpp"

namespace media {

std::string Log::printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

void Log::line(std::string_view text) {
  if (sink_) sink_(printable(text));
}

void Log::once(std::string_view text) {
  // Remembered even while no sink is set, so turning the log on later does not replay old lines.
  if (said_.find(text) != said_.end()) return;
  said_.emplace(text);
  line(text);
}

void Log::again(std::string_view text) {
  // Counted even while no sink is set, so turning the log on later does not replay old lines.
  auto it = times_.find(text);
  if (it == times_.end()) {
    times_.emplace(std::string(text), 1);
    said_this_screen_.emplace(text);
    line(text);
    return;
  }
  const int times = ++it->second;
  if (!said_this_screen_.emplace(text).second) return;
  line(std::string(text) + " (again: " + std::to_string(times) + " times so far)");
}

}  // namespace media
