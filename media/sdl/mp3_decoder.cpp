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

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kFramesWanted = 3;
// How far past the tag a first frame is looked for: encoders may leave padding or junk there.
constexpr std::size_t kSyncSearchWindow = 64 * 1024;
// Seconds the frame headers may count beyond what the decoder gives.
constexpr double kHeaderCountMargin = 0.25;
// Input is handed to the decoder in pieces, so it never holds a second copy of a whole file.
constexpr std::size_t kFeedPiece = 16 * 1024;

// Bitrates in kbit/s by [table][index]; index 0 (free format) and 15 are not accepted.
constexpr std::array<std::array<int, 16>, 5> kBitrates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // MPEG-1 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // MPEG-1 layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // MPEG-1 layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // MPEG-2/2.5 layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // MPEG-2/2.5 layers II, III
}};

struct FrameHeader {
  std::size_t length = 0;
  int sample_rate = 0;
  int channels = 0;
  int samples = 0;   // per channel
};

// The frame whose header starts at `p`, or nothing if it is no valid header.
std::optional<FrameHeader> frame_header(const unsigned char* p) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return {};
  const int version = (p[1] >> 3) & 3;  // 0: MPEG-2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
  const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I, 0: reserved
  const int bitrate_index = (p[2] >> 4) & 15;
  const int rate_index = (p[2] >> 2) & 3;
  const int padding = (p[2] >> 1) & 1;
  const int mode = (p[3] >> 6) & 3;     // 3: mono
  const int emphasis = p[3] & 3;
  if (version == 1 || layer == 0 || rate_index == 3 || emphasis == 2) return {};

  const bool mpeg1 = version == 3;
  const int table = mpeg1 ? (layer == 3 ? 0 : layer == 2 ? 1 : 2) : (layer == 3 ? 3 : 4);
  const int kbps = kBitrates[static_cast<std::size_t>(table)][static_cast<std::size_t>(bitrate_index)];
  if (kbps == 0) return {};
  static constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};
  int rate = kMpeg1Rates[static_cast<std::size_t>(rate_index)];
  if (version == 2) rate /= 2;
  if (version == 0) rate /= 4;

  const long bits = static_cast<long>(kbps) * 1000;
  long length = 0;
  if (layer == 3) {
    length = (12 * bits / rate + padding) * 4;  // layer I: slots of four bytes
  } else if (layer == 1 && !mpeg1) {
    length = 72 * bits / rate + padding;  // layer III of MPEG-2 and 2.5 has half the samples
  } else {
    length = 144 * bits / rate + padding;
  }
  if (length < static_cast<long>(kHeaderSize)) return {};
  const int samples = layer == 3 ? 384 : (layer == 1 && !mpeg1) ? 576 : 1152;
  return FrameHeader{static_cast<std::size_t>(length), rate, mode == 3 ? 1 : 2, samples};
}

const unsigned char* at(std::string_view b, std::size_t i) { return reinterpret_cast<const unsigned char*>(b.data()) + i; }

// Size of an ID3v2 tag at the start, header and footer included; 0 when there is none.
std::size_t id3v2_size(std::string_view b) {
  if (b.size() < 10 || !b.starts_with("ID3")) return 0;
  const unsigned char* p = at(b, 0);
  for (std::size_t i = 6; i < 10; ++i)
    if (p[i] & 0x80) return 0;  // not a syncsafe size: no tag after all
  const std::size_t body = (std::size_t{p[6]} << 21) | (std::size_t{p[7]} << 14) | (std::size_t{p[8]} << 7) | p[9];
  const bool footer = (p[5] & 0x10) != 0;
  return 10 + body + (footer ? 10 : 0);
}

bool frames_chain_from(std::string_view b, std::size_t pos) {
  std::size_t frames = 0;
  while (frames < kFramesWanted) {
    if (pos == b.size()) return frames > 0;
    // A trailing ID3v1 tag ends the audio.
    if (b.size() - pos == 128 && b.substr(pos, 3) == "TAG") return frames > 0;
    if (b.size() - pos < kHeaderSize) return false;
    auto header = frame_header(at(b, pos));
    if (!header || header->length > b.size() - pos) return false;
    pos += header->length;
    ++frames;
  }
  return true;
}

// Seconds of audio in the run of frames starting at `pos`, by their headers.
double run_seconds(std::string_view b, std::size_t pos, int rate) {
  std::uint64_t samples = 0;
  while (b.size() - pos >= kHeaderSize) {
    const auto header = frame_header(at(b, pos));
    if (!header || header->length > b.size() - pos) break;
    samples += static_cast<std::uint64_t>(header->samples);
    pos += header->length;
  }
  return static_cast<double>(samples) / rate;
}

std::string too_long(double max_seconds) {
  char limit[32];
  std::snprintf(limit, sizeof limit, "%g", max_seconds);
  return std::string("it lasts longer than ") + limit + " s, the longest sound decoded whole";
}

// The kind of a file that is some other audio format, named by its signature; empty if unknown.
std::string_view other_format(std::string_view b) {
  if (b.starts_with("MThd")) return "a MIDI file";
  if (b.starts_with("fLaC")) return "a FLAC file";
  if (b.starts_with("RIFF") && b.size() >= 12 && b.substr(8, 4) == "WAVE") return "a WAV file";
  if (b.starts_with("Creative Voice File")) return "a VOC file";
  if (b.starts_with("OggS")) return "an Ogg file";
  if (b.starts_with("FORM") && b.size() >= 12 && (b.substr(8, 4) == "AIFF" || b.substr(8, 4) == "AIFC"))
    return "an AIFF file";
  return {};
}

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

Mp3Probe probe_mp3(std::string_view bytes) {
  Mp3Probe out;
  if (bytes.empty()) {
    out.error = "it is empty";
    return out;
  }
  const std::size_t start = id3v2_size(bytes);
  const std::string_view audio = start < bytes.size() ? bytes.substr(start) : std::string_view{};
  if (auto kind = other_format(audio); !kind.empty()) {
    out.error = "it is " + std::string(kind) + ", not MP3";
    return out;
  }
  if (audio.empty()) {
    out.error = "it holds an ID3 tag and no audio";
    return out;
  }
  const std::size_t end = std::min(bytes.size(), start + kSyncSearchWindow);
  for (std::size_t pos = start; pos + kHeaderSize <= end; ++pos) {
    if (*at(bytes, pos) != 0xFF || !frames_chain_from(bytes, pos)) continue;
    const auto header = frame_header(at(bytes, pos));
    out.first_frame = pos;
    out.sample_rate = header->sample_rate;
    out.channels = header->channels;
    out.estimated_seconds = run_seconds(bytes, pos, header->sample_rate);
    return out;
  }
  out.error = "it is not MP3 audio (no run of valid MPEG audio frame headers)";
  return out;
}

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
