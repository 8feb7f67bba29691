#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "media/sdl/mp3_decoder.hpp"
#include "media/sound.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace media {
class ContentPackage;
class Log;
}  // namespace media

namespace media::sdl {

struct MixerLibrary;

// MP3 playback through SDL2_mixer. A sound is accepted only as MP3, checked by its frame
// headers before anything decodes it, so no other format's decoder is ever picked by content.
// A word is decoded with libmpg123 (at most kMaxDecodedSeconds of it), converted to the
// mixer's format and mixed on a free channel at full volume; channels are added when all are
// busy, so a word always starts. A long timeline sound (a song) is streamed as MP3 instead of
// decoded whole. The mixer reports finished channels on its audio thread: that only records
// them, and the main thread releases their chunks in update() (or at the next play or stop).
// One instance at a time: the mixer is global.
class MixerSound : public SoundBackend {
 public:
  struct Options {
    int sample_rate = 44100;
    // Small, so that a word starts without a delay a child would hear (512 frames ≈ 12 ms).
    int buffer_frames = 512;
    int channels = 64;
    // A streamed request for a file at least this long is streamed; shorter ones are decoded.
    std::uintmax_t stream_from_bytes = 256 * 1024;
    // Longest sound decoded whole; a longer one streams when asked as streamed, else is refused.
    double max_decoded_seconds = kMaxDecodedSeconds;
    // The device is closed once nothing has played for this long, and opened again by the next
    // sound: while open, SDL's audio thread wakes about 90 times a second even when paused.
    std::uint64_t close_after_ms = 2000;
  };

  // Opens SDL_mixer on the calling thread (a helper's, while the window opens), so that the
  // first MixerSound finds it open; it is opened by the constructor otherwise.
  static void open_library();

  MixerSound(const ContentPackage& package, Log& log);
  MixerSound(const ContentPackage& package, Log& log, Options options);
  ~MixerSound() override;
  MixerSound(const MixerSound&) = delete;
  MixerSound& operator=(const MixerSound&) = delete;

  ChannelId play(const std::string& file, MovieId movie, bool streamed, SoundBytes bytes = nullptr) override;
  void stop(ChannelId channel) override;
  void stop_all() override;
  void stop_movie(MovieId movie) override;
  bool playing(ChannelId channel) const override;
  // The player's own test of a sound file: no links, a regular file within the sound limit.
  std::string problem(const std::string& file) const override;
  // Releases what finished playing. The device is left open: closing it takes SDL tens of
  // milliseconds, so the loop does it at a wake-up of its own (rest_if_quiet).
  void update() override;
  // Closes the device once nothing has played for Options::close_after_ms; the next sound opens
  // it again. The loop calls this only on a wake-up that carried no input, so the wait for SDL
  // never holds up what a press shows.
  void rest_if_quiet();
  // Milliseconds until rest_if_quiet() would close the device (0: now), or -1 while it can't
  // (a sound holds it, it rests already, or its driver is never closed).
  std::int64_t ms_until_rest() const;

  // Whether any sound is still held (the loop keeps ticking until they are released).
  bool any_playing() const { return !voices_.empty() || music_ != nullptr; }
  bool audio_open() const { return open_; }
  // The SDL audio driver in use ("pulseaudio", "disk", "dummy"...), empty when none opened.
  const std::string& driver() const { return driver_; }
  int mixer_channels() const { return allocated_; }
  // Whether the device is closed for now, after a quiet moment.
  bool resting() const { return resting_; }

 private:
  struct Voice {
    int channel;
    Mix_Chunk* chunk;
    MovieId movie;
  };
  bool open_audio(const Options& o, std::string& why);
  ChannelId start(const std::string& file, MovieId movie, bool streamed, SoundBytes bytes);
  ChannelId play_streamed(const std::string& file, SoundBytes bytes, MovieId movie);
  ChannelId play_chunk(const std::string& file, Mix_Chunk* chunk, MovieId movie);
  void free_music();
  // Why a sound too long to decode whole is not played while another streams.
  std::string stream_taken(double seconds) const;
  // Releases the voices whose channels the mixer reported finished.
  void release_finished();
  void release_music_if_done();
  void halt_voice(const Voice& v);
  // A still screen wakes nothing: the device is closed after a quiet moment and opened again
  // for the next sound (false when it can't be).
  bool wake_device();
  // Whether the device may ever rest: the disk driver of the tests and measurements writes one
  // file from the moment it opens, and closing it would cut short what was heard.
  bool may_rest() const { return open_ && !resting_ && driver_ != "disk"; }

  const ContentPackage& package_;
  Log& log_;
  Options options_;
  const MixerLibrary* mix_ = nullptr;  // null when SDL_mixer can't be loaded: nothing opens
  bool open_ = false;
  std::string driver_;
  bool resting_ = false;
  std::uint64_t quiet_since_ms_ = 0;   // when a sound last played (SDL ticks)
  int allocated_ = 0;
  ChannelId next_id_ = 0;
  std::map<ChannelId, Voice> voices_;
  Mix_Music* music_ = nullptr;
  SoundBytes music_bytes_;     // what the streamed song is read from, kept while it plays
  std::string music_file_;     // and its package path, for the log
  ChannelId music_id_ = 0;
  MovieId music_movie_ = 0;
};

}  // namespace media::sdl
