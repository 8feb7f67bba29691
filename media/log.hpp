#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace media {

// The optional diagnostic log for content authors. Off unless a sink is set; the child never
// sees it. Every line reaches the sink printable: a control character that came in with a path
// or a text of the content (a NUL, a newline, an escape) is written as \xNN, so one finding stays
// one line and a terminal showing the log is never steered by content.
class Log {
 public:
  using Sink = std::function<void(std::string_view)>;

  void set_sink(Sink sink) { sink_ = std::move(sink); }
  bool enabled() const { return static_cast<bool>(sink_); }
  void line(std::string_view text);
  // A line another log has already made printable (one that wrote on another thread and hands
  // its lines over): passed on as it is, not escaped a second time.
  void pass_on(std::string_view printed) {
    if (sink_) sink_(printed);
  }
  // A line written only the first time it is asked for (a missing child, met at every frame).
  void once(std::string_view text);
  // A refusal that may come up again and again (a file refused at every visit of a screen):
  // written in full the first time; after that at most once per screen, with the number of
  // times it has come up so far, so a problem met later is not silent and a frame loop can't
  // flood the log.
  void again(std::string_view text);
  // A new screen has been loaded: a refusal seen before may be said again (once) from here on.
  void next_screen() { said_this_screen_.clear(); }

  // The text with each control character (below 0x20, and 0x7f) written as \xNN and each
  // backslash doubled, so the escapes can be told from the text.
  static std::string printable(std::string_view text);

 private:
  Sink sink_;
  std::set<std::string, std::less<>> said_;
  std::map<std::string, int, std::less<>> times_;
  std::set<std::string, std::less<>> said_this_screen_;
};

}  // namespace media
