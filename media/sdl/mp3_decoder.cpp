#include "media/sdl/mp3_decoder.hpp"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>

namespace media::sdl {

namespace {

// Seconds the frame headers may count beyond what the decoder gives.
constexpr double kHeaderCountMargin = 0.25;
// Input is handed to the decoder in pieces, so it never holds a second copy of a whole file.
constexpr std::size_t kFeedPiece = 16 * 1024;

const unsigned char* at(std::string_view b, std::size_t i) { return reinterpret_cast<const unsigned char*>(b.data()) + i; }

std::string too_long(double max_seconds) {
  char limit[32];
  std::snprintf(limit, sizeof limit, "%g", max_seconds);
  return std::string("it lasts longer than ") + limit + " s, the longest sound decoded whole";
}

// The kind of a file that is some other audio format, named by its signature; empty if unknown.

void init_mpg123_once() {
  // Needed before any handle on libraries older than 1.27; a no-op since.
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

// Owns a decoder handle.
struct Mpg123 {
  mpg123_handle* handle = nullptr;
  ~Mpg123() {
    if (handle) mpg123_delete(handle);
  }
};

std::string decoder_error(mpg123_handle* h, int code) {
  const char* text = h ? mpg123_strerror(h) : mpg123_plain_strerror(code);
  return std::string("the decoder stopped: ") + (text ? text : "unknown error");
}

}  // namespace

double DecodedMp3::seconds() const {
  return sample_rate > 0 ? static_cast<double>(frames) / sample_rate : 0;
}

DecodedMp3 decode_mp3(std::string_view bytes, const Mp3DecodeOptions& options) {
  DecodedMp3 out;
  const double max_seconds = options.max_seconds;
  const Mp3Probe probe = probe_mp3(bytes);
  if (!probe.ok()) {
    out.error = probe.error;
    return out;
  }
  // The headers count a frame or two the decoder drops; past that margin, no need to decode.
  if (probe.estimated_seconds > max_seconds + kHeaderCountMargin) {
    out.too_long = true;
    out.error = too_long(max_seconds);
    return out;
  }
  init_mpg123_once();
  int code = MPG123_OK;
  Mpg123 dec{mpg123_new(nullptr, &code)};
  if (!dec.handle) {
    out.error = decoder_error(nullptr, code);
    return out;
  }
  mpg123_handle* h = dec.handle;
  // Quiet: the decoder must not write to the terminal. No Frankenstein streams: a second
  // stream glued on is the end of the sound, not a change of format the caller can't follow.
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_FRANKENSTEIN, 0);
  // A damaged stream is searched for its next frame only this far: without a bound, a file
  // of a few hundred bytes kept the decoder resyncing for seconds.
  mpg123_param(h, MPG123_RESYNC_LIMIT, 2048, 0);
  // Signed 16-bit, at the asked rate and channels or else at the stream's own.
  mpg123_format_none(h);
  const int channel_set = options.output_channels == 1   ? MPG123_MONO
                          : options.output_channels == 2 ? MPG123_STEREO
                                                         : MPG123_MONO | MPG123_STEREO;
  if (options.output_rate > 0) {
    mpg123_format(h, options.output_rate, channel_set, MPG123_ENC_SIGNED_16);
  } else {
    const long* rates = nullptr;
    std::size_t rate_count = 0;
    mpg123_rates(&rates, &rate_count);
    for (std::size_t i = 0; i < rate_count; ++i) mpg123_format(h, rates[i], channel_set, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_open_feed(h) != MPG123_OK) {
    out.error = decoder_error(h, 0);
    return out;
  }

  // The feed starts at the first frame: whatever lay between the tag and it is no audio.
  std::size_t fed = probe.first_frame;
  std::size_t max_frames = 0;
  // Every MPEG audio frame takes at least a few dozen bytes of the file, so a sound can't need
  // more calls than this (feeding included); a damaged one can keep the decoder returning
  // frames or format changes without end.
  const std::size_t most_decoder_frames = bytes.size() / 16 + bytes.size() / kFeedPiece + 64;
  std::size_t decoder_frames = 0;
  try {
    for (;;) {
      if (++decoder_frames > most_decoder_frames) {
        out.samples = {};
        out.frames = 0;
        out.error = "it is damaged: the decoder finds more frames than the file can hold";
        return out;
      }
      off_t frame_number = 0;
      unsigned char* audio = nullptr;
      std::size_t audio_bytes = 0;
      const int r = mpg123_decode_frame(h, &frame_number, &audio, &audio_bytes);
      if (r == MPG123_NEED_MORE) {
        if (fed >= bytes.size()) break;
        const std::size_t n = std::min(kFeedPiece, bytes.size() - fed);
        if (mpg123_feed(h, at(bytes, fed), n) != MPG123_OK) {
          out.error = decoder_error(h, 0);
          return out;
        }
        fed += n;
        continue;
      }
      if (r == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(h, &rate, &channels, &encoding);
        if (out.sample_rate != 0 && (rate != out.sample_rate || channels != out.channels)) break;
        if (encoding != MPG123_ENC_SIGNED_16 || (channels != 1 && channels != 2) || rate <= 0) {
          out.error = "it has a sample format the player can't take";
          return out;
        }
        out.sample_rate = static_cast<int>(rate);
        out.channels = channels;
        const double most = std::ceil(max_seconds * static_cast<double>(rate));
        max_frames = most < 1e15 ? static_cast<std::size_t>(std::max(0.0, most)) : SIZE_MAX;
        continue;
      }
      if (r == MPG123_DONE) break;
      if (r != MPG123_OK) {
        out.error = decoder_error(h, r);
        return out;
      }
      if (out.channels == 0) continue;
      const std::size_t count = audio_bytes / sizeof(std::int16_t);
      out.frames += count / static_cast<std::size_t>(out.channels);
      if (out.frames > max_frames) {
        out.too_long = true;
        out.error = too_long(max_seconds);
        out.samples.clear();
        out.samples.shrink_to_fit();
        return out;
      }
      if (!options.keep_samples) continue;
      const std::size_t was = out.samples.size();
      out.samples.resize(was + count);
      std::memcpy(out.samples.data() + was, audio, count * sizeof(std::int16_t));
    }
  } catch (const std::bad_alloc&) {
    out.samples = {};
    out.error = "there is not enough memory to decode it";
    return out;
  }
  if (out.frames == 0) out.error = "it holds no complete frame of audio";
  return out;
}

}  // namespace media::sdl