#include "media/mp3_probe.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace media {

namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kFramesWanted = 3;
// How far past the tag a first frame is looked for: encoders may leave padding or junk there.
constexpr std::size_t kSyncSearchWindow = 64 * 1024;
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

}  // namespace media
