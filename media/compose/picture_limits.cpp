/*
 * Checks a picture's claimed size against the limits and words the reason for a refusal, with an
 * empty string meaning accepted. For a PNG only the signature and the first header are read.
 */
#include "media/compose/picture_limits.hpp"

#include <cmath>
#include <cstdio>

namespace media {

namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

std::uint32_t big_endian(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  // The caller makes sure four bytes exist at `at`. The unsigned cast stops bytes from 0x80 up
  // being sign-extended over the others; 00 00 08 00 gives 2048.
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

std::string size_text(double w, double h) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f x %.0f", w, h);
  return buf;
}

}  // namespace

std::string png_refusal(std::string_view bytes) {
  // The length test comes first in the next condition, so the reads at 8, 12, 16 and 20 stay
  // inside the bytes.
  if (!bytes.starts_with(kPngSignature)) return "it is not a PNG file (no PNG signature)";
  // The first chunk must be IHDR, 13 bytes long: width and height lead it.
  if (bytes.size() < 8 + 8 + 13 || big_endian(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR")
    return "it is not a PNG file (no IHDR header after the signature)";
  const std::uint32_t w = big_endian(bytes, 16), h = big_endian(bytes, 20);
  if (w == 0 || h == 0) return "its header gives it no pixels (" + size_text(w, h) + ")";
  const auto limit = PictureLimits::kMaxPngSide;
  // The product is taken in 64 bits because two 32-bit sides could wrap around.
  if (w > limit || h > limit || std::uint64_t{w} * h > PictureLimits::kMaxPngPixels)
    return "it is " + size_text(w, h) + " pixels, more than the " + size_text(limit, limit) + " a picture may have";
  return {};
}

std::string svg_size_refusal(double width, double height) {
  const double limit = PictureLimits::kMaxSvgSide;
  // NaN compares false with everything, so the limit tests alone would let it through.
  if (!std::isfinite(width) || !std::isfinite(height) || width > limit || height > limit)
    return "it declares a size of " + size_text(width, height) + " pixels, more than the " + size_text(limit, limit) +
           " a picture may have";
  return {};
}

}  // namespace media
