#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace media {

// The optional diagnostic log for content authors. Off unless a sink is set; the child never
// sees it. `once` writes a line only the first time the same line is asked for.
class Log {
 public:
  using Sink = std::function<void(std::string_view)>;

  void set_sink(Sink sink) { sink_ = std::move(sink); }
  bool enabled() const { return static_cast<bool>(sink_); }
  void line(std::string_view text);
  void once(std::string_view text);

 private:
  Sink sink_;
  std::set<std::string, std::less<>> said_;
};

}  // namespace media
