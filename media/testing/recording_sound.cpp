/*
 * Lists started sounds instead of playing them. Stopping marks entries by channel or movie but
 * leaves them in the list, so tests can read the history as well as what still sounds.
 */
#include "media/testing/recording_sound.hpp"

#include "media/package_file.hpp"

namespace media::testing {

ChannelId RecordingSound::play(const std::string& file, MovieId movie, bool streamed, SoundBytes bytes) {
  // Bytes handed over by the movie need no file, and without a package there is nothing to check
  // against.
  if (package_ && !bytes) {
    // The player's own test of a sound file: no links, regular files within the sound limit.
    if (!open_package_file(*package_, file, FileKind::Sound).ok()) {
      missing_.push_back(file);
      return 0;
    }
  }
  Play p;
  // Ids start at 1, leaving 0 for failure, and clear() does not reset them, so a channel from
  // before it never matches a later sound.
  p.id = ++next_;
  p.file = file;
  p.movie = movie;
  p.streamed = streamed;
  p.with_bytes = bytes != nullptr;
  plays_.push_back(p);
  return p.id;
}

void RecordingSound::stop(ChannelId channel) {
  for (auto& p : plays_)
    if (p.id == channel) p.stopped = true;
}

void RecordingSound::stop_all() {
  ++stop_all_calls_;
  for (auto& p : plays_) p.stopped = true;
}

void RecordingSound::stop_movie(MovieId movie) {
  for (auto& p : plays_)
    if (p.movie == movie) p.stopped = true;
}

std::string RecordingSound::problem(const std::string& file) const {
  if (!package_) return {};
  const OpenedFile opened = open_package_file(*package_, file, FileKind::Sound);
  return opened.ok() ? std::string() : opened.error;
}

bool RecordingSound::playing(ChannelId channel) const {
  for (const auto& p : plays_)
    if (p.id == channel) return !p.stopped;
  // Channel 0 and ids dropped by clear() end here.
  return false;
}

void RecordingSound::finish(ChannelId channel) { stop(channel); }

std::vector<std::string> RecordingSound::now_playing() const {
  std::vector<std::string> out;
  for (const auto& p : plays_)
    if (!p.stopped) out.push_back(p.file);
  return out;
}

}  // namespace media::testing
