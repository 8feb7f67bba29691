#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "media/movie_source.hpp"

namespace course_app {

// A movie source whose loads can wait: while held, what the stage asks to load is kept, in
// order, and handed to the real source on release(). The desktop holds loads until its first
// frame is presented when the program has less than two CPUs' worth of time: the loader's
// thread would otherwise spend the share the first frame needs (under a CPU quota every
// thread draws on the same few milliseconds a period).
class HeldMovieSource : public media::MovieSource {
 public:
  HeldMovieSource(media::MovieSource& source, bool held) : source_(source), held_(held) {}

  // Starts what was asked for meanwhile; from then on loads go straight through.
  void release();
  bool held() const { return held_; }

  void start(std::uint64_t ticket, std::string movie_path) override;
  void cancel(std::uint64_t ticket) override;
  bool busy() const override { return !waiting_.empty() || source_.busy(); }
  void on_finished(std::function<void()> wake) override { source_.on_finished(std::move(wake)); }

 private:
  std::vector<media::LoadEvent> take(const media::ProgressListened& listened) override {
    return source_.take_events(listened);
  }

  media::MovieSource& source_;
  bool held_;
  std::vector<std::pair<std::uint64_t, std::string>> waiting_;
};

}  // namespace course_app
