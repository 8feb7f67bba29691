/*
 * Judges a sound by running the player's own decoder over it and keeping only the outcome, not the
 * samples. A file passes cheap tests first (regular file, size, not empty) and is decoded last, so
 * the first failure gives the verdict. The caller's use of the sound sets only the duration limit.
 */
#include "tools/content-check/mp3_check.hpp"

#include <fstream>
#include <iterator>
#include <limits>

#include "media/package_file.hpp"
#include "media/sdl/mp3_decoder.hpp"

namespace content_check {

namespace {

std::string_view as_chars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

constexpr double kNoLimit = std::numeric_limits<double>::infinity();
// The text for TooLong spells out 12 s, so a changed limit stops the build here until that text is
// changed too.
static_assert(media::sdl::kMaxDecodedSeconds == 12, "describe() names the limit");

}  // namespace

bool looks_like_mpeg_audio(std::span<const std::uint8_t> bytes) {
  return media::sdl::decode_mp3(as_chars(bytes), {.max_seconds = kNoLimit, .keep_samples = false}).ok();
}

Mp3Verdict check_mp3_file(const std::filesystem::path& file, SoundUse use) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return Mp3Verdict::Missing;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return Mp3Verdict::Missing;
  // Tested before reading, so an oversized file is never loaded into memory.
  if (size > media::file_size_limit(media::FileKind::Sound)) return Mp3Verdict::TooLarge;
  std::ifstream in(file, std::ios::binary);
  if (!in) return Mp3Verdict::Missing;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return Mp3Verdict::Empty;
  // With an infinite limit no length is too long: a 60 s sound can pass as Streamed but not as
  // PlayedWhole.
  const double limit = use == SoundUse::PlayedWhole ? media::sdl::kMaxDecodedSeconds : kNoLimit;
  const auto decoded = media::sdl::decode_mp3(bytes, {.max_seconds = limit, .keep_samples = false});
  // Comes before ok(), so an overlong sound gets its own verdict rather than NotMpegAudio.
  if (decoded.too_long) return Mp3Verdict::TooLong;
  return decoded.ok() ? Mp3Verdict::Ok : Mp3Verdict::NotMpegAudio;
}

std::string_view describe(Mp3Verdict verdict) {
  switch (verdict) {
    case Mp3Verdict::Ok: return "playable";
    case Mp3Verdict::Missing: return "missing";
    case Mp3Verdict::Empty: return "empty (zero bytes)";
    case Mp3Verdict::NotMpegAudio: return "not MPEG audio";
    case Mp3Verdict::TooLong: return "longer than 12 s, the longest sound the player decodes whole: it plays only while no other long sound streams";
    case Mp3Verdict::TooLarge: return "larger than the player's size limit for a sound";
  }
  return "unknown";
}

}  // namespace content_check
