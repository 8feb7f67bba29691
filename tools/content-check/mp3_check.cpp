#include "tools/content-check/mp3_check.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace content_check {
namespace {

constexpr std::size_t header_size = 4;
constexpr std::size_t frames_wanted = 3;
// How far past the tag a first frame is looked for: encoders may leave padding or junk there.
constexpr std::size_t sync_search_window = 64 * 1024;

// Bitrates in kbit/s by [table][index]; index 0 (free format) and 15 are not playable here.
constexpr std::array<std::array<int, 16>, 5> bitrates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // MPEG-1 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // MPEG-1 layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // MPEG-1 layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // MPEG-2/2.5 layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // MPEG-2/2.5 layers II, III
}};

// Length in bytes of the frame whose header starts at `p`, or nothing if it is no valid header.
std::optional<std::size_t> frame_length(const std::uint8_t* p) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return {};
  const int version = (p[1] >> 3) & 3;  // 0: MPEG-2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
  const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I, 0: reserved
  const int bitrate_index = (p[2] >> 4) & 15;
  const int rate_index = (p[2] >> 2) & 3;
  const int padding = (p[2] >> 1) & 1;
  const int emphasis = p[3] & 3;
  if (version == 1 || layer == 0 || rate_index == 3 || emphasis == 2) return {};

  const bool mpeg1 = version == 3;
  const int table = mpeg1 ? (layer == 3 ? 0 : layer == 2 ? 1 : 2) : (layer == 3 ? 3 : 4);
  const int kbps = bitrates[static_cast<std::size_t>(table)][static_cast<std::size_t>(bitrate_index)];
  if (kbps == 0) return {};
  static constexpr std::array<int, 3> mpeg1_rates{44100, 48000, 32000};
  int rate = mpeg1_rates[static_cast<std::size_t>(rate_index)];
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
  if (length < static_cast<long>(header_size)) return {};
  return static_cast<std::size_t>(length);
}

// Size of an ID3v2 tag at the start, header and footer included; 0 when there is none.
std::size_t id3v2_size(std::span<const std::uint8_t> b) {
  if (b.size() < 10 || b[0] != 'I' || b[1] != 'D' || b[2] != '3') return 0;
  for (std::size_t i = 6; i < 10; ++i)
    if (b[i] & 0x80) return 0;  // not a syncsafe size: no tag after all
  const std::size_t body = (std::size_t{b[6]} << 21) | (std::size_t{b[7]} << 14) | (std::size_t{b[8]} << 7) | b[9];
  const bool footer = (b[5] & 0x10) != 0;
  return 10 + body + (footer ? 10 : 0);
}

bool frames_chain_from(std::span<const std::uint8_t> b, std::size_t at) {
  std::size_t frames = 0;
  std::size_t pos = at;
  while (frames < frames_wanted) {
    if (pos == b.size()) return frames > 0;
    // A trailing ID3v1 tag ends the audio.
    if (b.size() - pos == 128 && b[pos] == 'T' && b[pos + 1] == 'A' && b[pos + 2] == 'G') return frames > 0;
    if (b.size() - pos < header_size) return false;
    auto length = frame_length(b.data() + pos);
    if (!length || *length > b.size() - pos) return false;
    pos += *length;
    ++frames;
  }
  return true;
}

}  // namespace

bool looks_like_mpeg_audio(std::span<const std::uint8_t> bytes) {
  const std::size_t start = id3v2_size(bytes);
  if (start >= bytes.size()) return false;
  const std::size_t end = std::min(bytes.size(), start + sync_search_window);
  for (std::size_t at = start; at + header_size <= end; ++at) {
    if (bytes[at] != 0xFF) continue;
    if (frames_chain_from(bytes, at)) return true;
  }
  return false;
}

Mp3Verdict check_mp3_file(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return Mp3Verdict::Missing;
  std::ifstream in(file, std::ios::binary);
  if (!in) return Mp3Verdict::Missing;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return Mp3Verdict::Empty;
  return looks_like_mpeg_audio(bytes) ? Mp3Verdict::Ok : Mp3Verdict::NotMpegAudio;
}

std::string_view describe(Mp3Verdict verdict) {
  switch (verdict) {
    case Mp3Verdict::Ok: return "playable";
    case Mp3Verdict::Missing: return "missing";
    case Mp3Verdict::Empty: return "empty (zero bytes)";
    case Mp3Verdict::NotMpegAudio: return "not MPEG audio";
  }
  return "unknown";
}

}  // namespace content_check
