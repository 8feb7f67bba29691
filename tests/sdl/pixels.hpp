#pragma once

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace sdl_test {

// A colour 0xRRGGBB that prints as #rrggbb in failures.
struct Rgb {
  std::uint32_t v;
  int r() const { return static_cast<int>((v >> 16) & 0xff); }
  int g() const { return static_cast<int>((v >> 8) & 0xff); }
  int b() const { return static_cast<int>(v & 0xff); }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(c.v & 0xffffff));
  return os << buf;
}

// Whether every channel is within `tolerance` of the expected colour.
inline ::testing::AssertionResult near_colour(std::uint32_t got, std::uint32_t want, int tolerance = 2) {
  Rgb g{got}, w{want};
  if (std::abs(g.r() - w.r()) <= tolerance && std::abs(g.g() - w.g()) <= tolerance &&
      std::abs(g.b() - w.b()) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << g << ", expected " << w << " within " << tolerance;
}

}  // namespace sdl_test
