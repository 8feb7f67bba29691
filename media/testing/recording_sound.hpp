#pragma once

#include <set>
#include <string>
#include <vector>

#include "media/content_package.hpp"
#include "media/sound.hpp"

namespace media::testing {

// Records what would be heard. A sound plays until it is stopped or finish() ends it; a file
// the player can't use (missing, a link, not a regular file, too large) plays nothing
// (channel 0), like the real backend.
class RecordingSound : public SoundBackend {
 public:
  struct Play {
    ChannelId id = 0;
    std::string file;        // package-relative
    MovieId movie = 0;
    bool streamed = false;
    bool with_bytes = false; // the movie handed over the file's bytes
    bool stopped = false;    // by stop, stop_all, stop_movie or finish
  };

  explicit RecordingSound(const ContentPackage* package = nullptr) : package_(package) {}

  ChannelId play(const std::string& file, MovieId movie, bool streamed, SoundBytes bytes = nullptr) override;
  void stop(ChannelId channel) override;
  void stop_all() override;
  void stop_movie(MovieId movie) override;
  bool playing(ChannelId channel) const override;
  std::string problem(const std::string& file) const override;

  // Ends a sound as if it had played to its end.
  void finish(ChannelId channel);

  const std::vector<Play>& plays() const { return plays_; }
  // Files attempted but not usable.
  const std::vector<std::string>& missing() const { return missing_; }
  int stop_all_calls() const { return stop_all_calls_; }
  // Files of the sounds still playing, in start order.
  std::vector<std::string> now_playing() const;
  void clear() { plays_.clear(); missing_.clear(); stop_all_calls_ = 0; }

 private:
  const ContentPackage* package_;
  std::vector<Play> plays_;
  std::vector<std::string> missing_;
  int stop_all_calls_ = 0;
  ChannelId next_ = 0;
};

}  // namespace media::testing
