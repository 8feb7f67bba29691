#include "media/sdl/mixer_sound.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>

#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/package_file.hpp"
#include "media/shortest_decimal.hpp"
#include "media/sdl/mixer_chunk.hpp"
#include "media/sdl/mixer_library.hpp"

namespace media::sdl {

namespace {

// The most sounds mixed at once: far more than a screen plays, few enough to bound memory.
constexpr int kMaxChannels = 1024;

// Written by the mixer's audio thread (and by halts on the main thread), read by update().
std::mutex g_finished_mutex;
// A finished channel with the chunk it was playing: the pair names one sound, even when the
// channel has been given to another sound by the time the main thread looks.
std::vector<std::pair<int, Mix_Chunk*>> g_finished_channels;
std::atomic<bool> g_music_finished{false};

void on_channel_finished(int channel) {
  std::lock_guard lock(g_finished_mutex);
  g_finished_channels.emplace_back(channel, MixerLibrary::get()->get_chunk(channel));
}

void on_music_finished() { g_music_finished = true; }

}  // namespace

void MixerSound::open_library() { MixerLibrary::get(); }

MixerSound::MixerSound(const ContentPackage& package, Log& log) : MixerSound(package, log, Options{}) {}

MixerSound::MixerSound(const ContentPackage& package, Log& log, Options options)
    : package_(package), log_(log), options_(options) {
  std::string why;
  mix_ = MixerLibrary::get(&why);
  if (!mix_) {
    log_.line("sound: " + why + "; sounds are skipped");
    return;
  }
  open_ = open_audio(options_, why);
  if (!open_ && driver_ != "dummy") {
    // No sound card: the course still runs, silent, on SDL's dummy driver.
    log_.line("sound: no audio device (" + why + "); using SDL's dummy audio driver, nothing will be heard");
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    open_ = open_audio(options_, why);
  }
  if (!open_) {
    log_.line("sound: audio can't be opened at all (" + why + "); sounds are skipped");
    return;
  }
  {
    std::lock_guard lock(g_finished_mutex);
    g_finished_channels.clear();
  }
  g_music_finished = false;
  mix_->channel_finished(on_channel_finished);
  mix_->hook_music_finished(on_music_finished);
  allocated_ = mix_->allocate_channels(std::max(1, options_.channels));
  quiet_since_ms_ = SDL_GetTicks64();
}

bool MixerSound::open_audio(const Options& o, std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  const char* d = SDL_GetCurrentAudioDriver();
  driver_ = d ? d : "";
  mix_->init(MIX_INIT_MP3);
  if (mix_->open_audio(o.sample_rate, MIX_DEFAULT_FORMAT, 2, o.buffer_frames) != 0) {
    why = SDL_GetError();
    mix_->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

MixerSound::~MixerSound() {
  if (!open_) return;
  mix_->channel_finished(nullptr);
  mix_->hook_music_finished(nullptr);
  if (!resting_) {
    mix_->halt_channel(-1);
    mix_->halt_music();
  }
  for (auto& [id, v] : voices_) mix_->free_chunk(v.chunk);
  voices_.clear();
  free_music();
  if (!resting_) {
    mix_->close_audio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  mix_->quit();
}

void MixerSound::release_finished() {
  std::vector<std::pair<int, Mix_Chunk*>> done;
  {
    std::lock_guard lock(g_finished_mutex);
    done.swap(g_finished_channels);
  }
  for (auto [ch, chunk] : done) {
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
      if (it->second.channel == ch && it->second.chunk == chunk) {
        mix_->free_chunk(it->second.chunk);
        voices_.erase(it);
        break;
      }
    }
  }
}

bool MixerSound::wake_device() {
  quiet_since_ms_ = SDL_GetTicks64();
  if (!resting_) return true;
  std::string why;
  if (!open_audio(options_, why)) {
    log_.once("sound: the audio device can't be opened again (" + why + "); sounds are skipped");
    return false;
  }
  mix_->channel_finished(on_channel_finished);
  mix_->hook_music_finished(on_music_finished);
  allocated_ = mix_->allocate_channels(std::max(1, allocated_));
  resting_ = false;
  return true;
}

void MixerSound::rest_if_quiet() {
  if (ms_until_rest() != 0) return;
  mix_->halt_channel(-1);
  mix_->close_audio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  resting_ = true;
}

std::int64_t MixerSound::ms_until_rest() const {
  if (!may_rest() || any_playing()) return -1;
  const Uint64 quiet_for = SDL_GetTicks64() - quiet_since_ms_;
  return quiet_for >= options_.close_after_ms ? 0 : static_cast<std::int64_t>(options_.close_after_ms - quiet_for);
}

void MixerSound::release_music_if_done() {
  if (music_ && (g_music_finished.exchange(false) || !mix_->playing_music())) free_music();
}

ChannelId MixerSound::play(const std::string& file, MovieId movie, bool streamed, SoundBytes bytes) {
  if (!open_) return 0;
  // A behaviour's press handler asks for the sound: running out of memory for a 32 MiB file
  // must not end the handler, or the program.
  try {
    return start(file, movie, streamed, std::move(bytes));
  } catch (const std::exception& e) {
    log_.again("sound " + file + " can't be played: " + e.what());
    return 0;
  }
}

ChannelId MixerSound::start(const std::string& file, MovieId movie, bool streamed, SoundBytes bytes) {
  const auto refuse = [&](const std::string& why) {
    log_.again("sound " + file + " can't be played: " + why);
    return ChannelId{0};
  };
  if (!bytes) {
    auto read = read_package_file(package_, file, FileKind::Sound);
    if (!read.ok()) return refuse(read.error);
    bytes = std::make_shared<const std::string>(std::move(*read.bytes));
  }
  // Only MP3 goes further: nothing is handed to a decoder that picks its format by content.
  const Mp3Probe probe = probe_mp3(*bytes);
  if (!probe.ok()) return refuse(probe.error);
  // The mixer makes chunks and streams only while its device is open.
  if (!wake_device()) return 0;
  release_music_if_done();
  // One song streams at a time; a second streamed sound is decoded like a word. A song that
  // looks longer than a decoded sound may be is streamed at once, not decoded in vain first.
  // A sound too long to decode whole streams too, asked or not, while the stream is free.
  const bool too_long = probe.estimated_seconds > options_.max_decoded_seconds;
  if (!music_ && ((streamed && bytes->size() >= options_.stream_from_bytes) || too_long))
    return play_streamed(file, bytes, movie);
  // Too long to decode whole while the one stream is taken: that is the reason it is not heard.
  if (too_long) return refuse(stream_taken(probe.estimated_seconds));

  // Decoded at the file's own rate and channels, then converted by SDL: libmpg123's own
  // resampler can take tens of seconds on a damaged file of a few hundred bytes.
  const DecodedMp3 decoded = decode_mp3(*bytes, probe, {.max_seconds = options_.max_decoded_seconds});
  if (decoded.too_long && !music_) return play_streamed(file, bytes, movie);
  if (decoded.too_long) return refuse(stream_taken(probe.estimated_seconds));
  if (!decoded.ok()) return refuse(decoded.error);
  std::string why;
  Mix_Chunk* chunk = chunk_for_mixer(decoded, why);
  if (!chunk) return refuse(why);
  return play_chunk(file, chunk, movie);
}

std::string MixerSound::stream_taken(double seconds) const {
  const std::string length =
      seconds > options_.max_decoded_seconds ? " (about " + std::to_string(std::lround(seconds)) + " s)" : std::string();
  return "it lasts longer than " + shortest_decimal(options_.max_decoded_seconds) + " s" + length +
         ", the longest sound decoded whole, so it can only stream, and " + music_file_ +
         " streams already: one long sound streams at a time";
}

ChannelId MixerSound::play_chunk(const std::string& file, Mix_Chunk* chunk, MovieId movie) {
  if (!wake_device()) {
    mix_->free_chunk(chunk);
    return 0;
  }
  release_finished();
  int ch = mix_->play_channel(-1, chunk, 0);
  // More channels only when every one is busy, and never past a bound: a chunk the mixer
  // refuses for another reason must not double them on every press.
  if (ch < 0 && mix_->playing(-1) >= allocated_ && allocated_ < kMaxChannels) {
    allocated_ = mix_->allocate_channels(std::min(allocated_ * 2, kMaxChannels));
    ch = mix_->play_channel(-1, chunk, 0);
  }
  if (ch >= 0) {
    mix_->volume(ch, MIX_MAX_VOLUME);
    ChannelId id = ++next_id_;
    voices_[id] = Voice{ch, chunk, movie};
    return id;
  }
  log_.once("sound " + file + " can't start: " + SDL_GetError());
  mix_->free_chunk(chunk);
  return 0;
}

ChannelId MixerSound::play_streamed(const std::string& file, SoundBytes bytes, MovieId movie) {
  // Read from the bytes in memory, which stay held while the song plays; the type is given,
  // never guessed from the content.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  Mix_Music* m = rw ? mix_->load_mus_type_rw(rw, MUS_MP3, 1) : nullptr;
  if (!m) {
    log_.again("sound " + file + " can't be played: " + SDL_GetError());
    return 0;
  }
  g_music_finished = false;
  if (!wake_device()) {
    mix_->free_music(m);
    return 0;
  }
  if (mix_->play_music(m, 0) != 0) {
    log_.once("sound " + file + " can't start: " + SDL_GetError());
    mix_->free_music(m);
    return 0;
  }
  mix_->volume_music(MIX_MAX_VOLUME);
  music_ = m;
  music_file_ = file;
  music_bytes_ = std::move(bytes);
  music_id_ = ++next_id_;
  music_movie_ = movie;
  return music_id_;
}

void MixerSound::free_music() {
  if (music_) mix_->free_music(music_);
  music_ = nullptr;
  music_file_.clear();
  music_bytes_.reset();
  music_id_ = 0;
  music_movie_ = 0;
}

void MixerSound::halt_voice(const Voice& v) {
  // Only while the channel still plays this voice's chunk: a voice that ended may have lent
  // its channel to another sound already. The halt reports the channel as finished at once.
  if (mix_->playing(v.channel) && mix_->get_chunk(v.channel) == v.chunk) mix_->halt_channel(v.channel);
}

// While the device rests nothing plays, and the mixer has no channels to halt.
void MixerSound::stop(ChannelId channel) {
  if (!open_ || resting_ || channel == 0) return;
  if (channel == music_id_ && music_) {
    mix_->halt_music();
    release_music_if_done();
    return;
  }
  if (auto it = voices_.find(channel); it != voices_.end()) halt_voice(it->second);
  release_finished();
}

void MixerSound::stop_all() {
  if (!open_ || resting_) return;
  mix_->halt_channel(-1);
  release_finished();
  if (music_) {
    mix_->halt_music();
    release_music_if_done();
  }
}

void MixerSound::stop_movie(MovieId movie) {
  if (!open_ || resting_) return;
  for (const auto& [id, v] : voices_)
    if (v.movie == movie) halt_voice(v);
  release_finished();
  if (music_ && music_movie_ == movie) {
    mix_->halt_music();
    release_music_if_done();
  }
}

std::string MixerSound::problem(const std::string& file) const {
  const OpenedFile opened = open_package_file(package_, file, FileKind::Sound);
  return opened.ok() ? std::string() : opened.error;
}

bool MixerSound::playing(ChannelId channel) const {
  if (!open_ || channel == 0) return false;
  if (channel == music_id_) return music_ && mix_->playing_music();
  auto it = voices_.find(channel);
  return it != voices_.end() && mix_->playing(it->second.channel) && mix_->get_chunk(it->second.channel) == it->second.chunk;
}

void MixerSound::update() {
  if (!open_) return;
  release_finished();
  release_music_if_done();
  // The quiet moment starts when the last sound is let go.
  if (any_playing()) quiet_since_ms_ = SDL_GetTicks64();
}

}  // namespace media::sdl
