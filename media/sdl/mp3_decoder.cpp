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

namespace {

// Makes a quiet decoder for signed 16-bit samples at the asked rate and channels, or else at
// the stream's own, opened to be fed; false with `error` set when it can't be.
bool open_decoder(Mpg123& dec, const Mp3DecodeOptions& options, std::string& error) {
  int code = MPG123_OK;
  dec.handle = mpg123_new(nullptr, &code);
  if (!dec.handle) {
    error = decoder_error(nullptr, code);
    return false;
  }
  mpg123_handle* h = dec.handle;
  // Quiet: the decoder must not write to the terminal. No Frankenstein streams: a second
  // stream glued on is the end of the sound, not a change of format the caller can't follow.
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_FRANKENSTEIN, 0);
  // A damaged stream is searched for its next frame only this far: without a bound, a file
  // of a few hundred bytes kept the decoder resyncing for seconds.
  mpg123_param(h, MPG123_RESYNC_LIMIT, 2048, 0);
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
    error = decoder_error(h, 0);
    return false;
  }
  return true;
}

// One pass of an opened decoder over a file's bytes, call by call, into `out`.
class DecodeRun {
 public:
  DecodeRun(mpg123_handle* h, std::string_view bytes, std::size_t first_frame, const Mp3DecodeOptions& options,
            DecodedMp3& out)
      : h_(h),
        bytes_(bytes),
        fed_(first_frame),
        // Every MPEG audio frame takes at least a few dozen bytes of the file, so a sound can't
        // need more calls than this (feeding included); a damaged one can keep the decoder
        // returning frames or format changes without end.
        most_calls_(bytes.size() / 16 + bytes.size() / kFeedPiece + 64),
        options_(options),
        out_(out) {}

  // Decodes to the end of the sound. False when it stopped on a fault (`out.error` says which),
  // with what was decoded up to the fault left as it was.
  bool run() {
    for (;;) {
      if (++calls_ > most_calls_) {
        out_.samples = {};
        out_.frames = 0;
        out_.error = "it is damaged: the decoder finds more frames than the file can hold";
        return false;
      }
      off_t frame_number = 0;
      unsigned char* audio = nullptr;
      std::size_t audio_bytes = 0;
      const int r = mpg123_decode_frame(h_, &frame_number, &audio, &audio_bytes);
      Step step = Step::Go;
      if (r == MPG123_NEED_MORE)
        step = feed();
      else if (r == MPG123_NEW_FORMAT)
        step = take_format();
      else if (r == MPG123_DONE)
        step = Step::End;
      else if (r != MPG123_OK)
        step = fail(decoder_error(h_, r));
      else
        step = take_audio(audio, audio_bytes);
      if (step == Step::End) return true;
      if (step == Step::Fault) return false;
    }
  }

 private:
  enum class Step { Go, End, Fault };

  Step fail(std::string why) {
    out_.error = std::move(why);
    return Step::Fault;
  }
  // The next piece of the file; the end of the sound once all of it was fed.
  Step feed() {
    if (fed_ >= bytes_.size()) return Step::End;
    const std::size_t n = std::min(kFeedPiece, bytes_.size() - fed_);
    if (mpg123_feed(h_, at(bytes_, fed_), n) != MPG123_OK) return fail(decoder_error(h_, 0));
    fed_ += n;
    return Step::Go;
  }
  // The stream's format, taken once: a change midway ends the sound there.
  Step take_format() {
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_getformat(h_, &rate, &channels, &encoding);
    if (out_.sample_rate != 0 && (rate != out_.sample_rate || channels != out_.channels)) return Step::End;
    if (encoding != MPG123_ENC_SIGNED_16 || (channels != 1 && channels != 2) || rate <= 0)
      return fail("it has a sample format the player can't take");
    out_.sample_rate = static_cast<int>(rate);
    out_.channels = channels;
    const double most = std::ceil(options_.max_seconds * static_cast<double>(rate));
    max_frames_ = most < 1e15 ? static_cast<std::size_t>(std::max(0.0, most)) : SIZE_MAX;
    return Step::Go;
  }
  // Decoded samples, counted against the limit and kept when asked.
  Step take_audio(const unsigned char* audio, std::size_t audio_bytes) {
    if (out_.channels == 0) return Step::Go;
    const std::size_t count = audio_bytes / sizeof(std::int16_t);
    out_.frames += count / static_cast<std::size_t>(out_.channels);
    if (out_.frames > max_frames_) {
      out_.too_long = true;
      out_.samples.clear();
      out_.samples.shrink_to_fit();
      return fail(too_long(options_.max_seconds));
    }
    if (!options_.keep_samples) return Step::Go;
    const std::size_t was = out_.samples.size();
    out_.samples.resize(was + count);
    std::memcpy(out_.samples.data() + was, audio, count * sizeof(std::int16_t));
    return Step::Go;
  }

  mpg123_handle* h_;
  std::string_view bytes_;
  std::size_t fed_;
  std::size_t most_calls_;
  std::size_t calls_ = 0;
  std::size_t max_frames_ = 0;
  const Mp3DecodeOptions& options_;
  DecodedMp3& out_;
};

}  // namespace

DecodedMp3 decode_mp3(std::string_view bytes, const Mp3DecodeOptions& options) {
  return decode_mp3(bytes, probe_mp3(bytes), options);
}

DecodedMp3 decode_mp3(std::string_view bytes, const Mp3Probe& probe, const Mp3DecodeOptions& options) {
  DecodedMp3 out;
  if (!probe.ok()) {
    out.error = probe.error;
    return out;
  }
  // The headers count a frame or two the decoder drops; past that margin, no need to decode.
  if (probe.estimated_seconds > options.max_seconds + kHeaderCountMargin) {
    out.too_long = true;
    out.error = too_long(options.max_seconds);
    return out;
  }
  init_mpg123_once();
  Mpg123 dec;
  if (!open_decoder(dec, options, out.error)) return out;
  // The feed starts at the first frame: whatever lay between the tag and it is no audio.
  DecodeRun run(dec.handle, bytes, probe.first_frame, options, out);
  try {
    if (!run.run()) return out;
  } catch (const std::bad_alloc&) {
    out.samples = {};
    out.error = "there is not enough memory to decode it";
    return out;
  }
  if (out.frames == 0) out.error = "it holds no complete frame of audio";
  return out;
}

}  // namespace media::sdl