/*
 * Finds how long a WAV plays by walking its chunks in file order: `fmt ` supplies the byte rate,
 * `data` the byte count, and the duration is their quotient. A file with another header, or one
 * that ends before its `data` chunk, gives no value.
 */
#include "tools/course-build/wav_info.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace coursebuild {
namespace {

// Assembles the bytes by hand, so the result doesn't depend on the host's byte order: 22 56 00 00
// is 0x5622, or 22050.
std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::optional<double> wav_seconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return std::nullopt;
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return std::nullopt;
  std::uint32_t bytes_per_second = 0;
  for (;;) {
    std::array<unsigned char, 8> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    const std::uint32_t size = le32(head.data() + 4);
    if (std::memcmp(head.data(), "fmt ", 4) == 0) {
      std::array<unsigned char, 16> fmt{};
      if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return std::nullopt;
      // Bytes per second already covers channels and sample width: 22050 Hz mono at 16 bits gives
      // 44100.
      bytes_per_second = le32(fmt.data() + 8);
      // Skips what an extended `fmt ` holds beyond 16 bytes, plus the pad byte that follows a
      // chunk of odd size.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(head.data(), "data", 4) == 0) {
      if (bytes_per_second == 0) return std::nullopt;
      // espeak-ng writes a placeholder size when it streams; fall back to the file's length.
      std::uint64_t data = size;
      if (size == 0 || size == 0xffffffffu) {
        const auto here = static_cast<std::uint64_t>(in.tellg());
        // The stream stands just past the chunk's header, so everything from there to the file's
        // end counts as sound.
        data = std::filesystem::file_size(file) - here;
      }
      return static_cast<double>(data) / bytes_per_second;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
}

}  // namespace coursebuild
