#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

// Takes a fuzz input apart: small numbers from its front, or pieces split at a marker. Past
// the end every number reads as 0, so any input decodes to something.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(byte() << 8 | byte()); }
  // A fraction 0..1 from two bytes, for a place on the stage.
  double fraction() { return u16() / 65535.0; }
  // A signed step from one byte, -128..127.
  int step() { return static_cast<int>(byte()) - 128; }

  // The whole input split at each `marker`; the marker is not part of any piece.
  static std::vector<std::string_view> split(std::string_view text, std::string_view marker);

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
