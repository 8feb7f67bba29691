#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace media {

// The largest pictures decoded. A PNG is refused by its header before a pixel is inflated: a
// small file can claim a picture of gigabytes. An SVG is drawn at the size it shows at, so its
// declared size costs nothing by itself; an absurd one marks a broken or hostile file.
struct PictureLimits {
  // A PNG is decoded on the main thread when it is first drawn: 2048 x 2048 costs about 40 ms
  // (a frame) for a small, plain file; 4096 x 4096 cost 160 ms. 2048 covers the stage at full HD.
  static constexpr std::uint32_t kMaxPngSide = 2048;
  static constexpr std::uint64_t kMaxPngPixels = std::uint64_t{4} << 20;   // 4 Mpixel, 16 MiB decoded
  static constexpr double kMaxSvgSide = 16384;
};

// Why the bytes are not a PNG within the limits ("it is not a PNG file", "it is 16000 x 16000
// pixels, more than ..."); empty when the signature and the IHDR header are fine.
std::string png_refusal(std::string_view bytes);

// Why an SVG declaring this size in pixels is refused; empty when it is fine.
std::string svg_size_refusal(double width, double height);

}  // namespace media
