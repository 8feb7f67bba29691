#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace media {

using ChannelId = std::uint64_t;
using MovieId = std::uint64_t;

// The bytes of a sound read with its movie on the loader's thread; null when it was not.
using SoundBytes = std::shared_ptr<const std::string>;

// Plays MP3 files of the package. Channels remember the movie that started them, so a movie
// can be silenced on its own. A file that can't be opened or decoded gives channel 0, plays
// nothing, and the backend's log says why, once.
class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  // `file` is package-relative and already resolved; `streamed` asks for a long timeline sound.
  // `bytes` are the file's contents when the movie carried them (an asset of its timeline);
  // when null the backend reads the file itself.
  virtual ChannelId play(const std::string& file, MovieId movie, bool streamed, SoundBytes bytes = nullptr) = 0;
  virtual void stop(ChannelId channel) = 0;
  virtual void stop_all() = 0;
  virtual void stop_movie(MovieId movie) = 0;
  virtual bool playing(ChannelId channel) const = 0;
  // Why a resolved package file can't be played, in package_file's words ("missing", "it is a
  // symbolic link, ..."), without playing it; empty when it can, or when the backend can tell
  // only by playing it (the web's sounds come over the network, and say so when they fail).
  virtual std::string problem(const std::string& file) const {
    (void)file;
    return {};
  }
  // Called once per tick on the main thread: releases finished channels.
  virtual void update() {}
};

// A sound that was started: it can be stopped, and says whether it still plays.
class Channel {
 public:
  Channel() = default;
  Channel(SoundBackend* backend, ChannelId id) : backend_(backend), id_(id) {}

  void stop() {
    if (backend_ && id_) backend_->stop(id_);
  }
  bool playing() const { return backend_ && id_ && backend_->playing(id_); }
  ChannelId id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  SoundBackend* backend_ = nullptr;
  ChannelId id_ = 0;
};

}  // namespace media
