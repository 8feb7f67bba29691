#pragma once

#include <cstdint>

namespace media {

// A colour transform c' = c * mul + add (colour channels 0..1), which is what brightness does:
// negative brightness b keeps 1 + b of every channel, positive b moves it b of the way to white.
// Tints compose down the tree.
struct Tint {
  double mul = 1;
  double add = 0;

  static Tint of_brightness(double b);
  // The tint of a child (applied first) seen through its parent's (applied after).
  Tint inside(const Tint& parent) const { return {mul * parent.mul, add * parent.mul + parent.add}; }
  // Whether a plain colour modulation does it (nothing is added).
  bool darkens_only() const { return add < 1.0 / 512; }
  bool identity() const { return darkens_only() && mul > 1 - 1.0 / 512; }
  // One pixel (0xAARRGGBB) through the tint; alpha is kept.
  std::uint32_t apply(std::uint32_t argb) const;
};

}  // namespace media
