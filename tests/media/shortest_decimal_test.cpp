/*
 * Pins the exact text that shortest_decimal and shortest_decimal_by_printf give for a double. A
 * table of chosen values holds both to the same strings. Where the library has floating-point
 * to_chars, its output then serves as the reference for the printf form over a large generated set
 * of values.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <version>

#include "media/shortest_decimal.hpp"

namespace {

TEST(ShortestDecimal, WritesTheFewestDigitsInTheShorterNotation) {
  struct Case {
    double value;
    std::string text;
  };
  // The shorter notation wins and a tie goes to the fixed one: 0.001 and 1e-03 both take five
  // characters, but 0.0001 takes six against five for 1e-04.
  const Case cases[] = {
      {0.5, "0.5"},
      {-14.85, "-14.85"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {123456.5, "123456.5"},
      {0.001, "0.001"},
      {0.0001, "1e-04"},
      {1e-5, "1e-05"},
      {-0.0, "-0"},
      {2e15, "2e+15"},
      {1e16, "1e+16"},
      {4.35e17, "4.35e+17"},
      {1234567890123456.5, "1234567890123456.5"},
      {1234567890123456789.0, "1234567890123456768"},
      {1e23, "1e+23"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      // Powers of two, where the gap below is half the gap above.
      {std::ldexp(1.0, -1017), "7.120236347223045e-307"},
      {std::ldexp(1.0, -1007), "7.291122019556398e-304"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(media::shortest_decimal(c.value), c.text);
    EXPECT_EQ(media::shortest_decimal_by_printf(c.value), c.text);
  }
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::string by_to_chars(double d) {
  char text[64];
  // to_chars writes no terminating null, so the string is built from the two pointers.
  const auto [end, error] = std::to_chars(text, text + sizeof text, d);
  return error == std::errc() ? std::string(text, end) : std::string();
}

// The fallback the web build uses writes what the desktop's to_chars writes, number for number:
// every power of two and its neighbours, every power of ten, and a fixed set of arbitrary bits.
TEST(ShortestDecimal, ThePrintfFormIsTheToCharsFormEverywhere) {
  std::vector<double> values;
  // 2^-1074 is the smallest positive double and 2^1023 the largest power of two; going further
  // would give only zero or infinity.
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL), -p});
  }
  for (int e = -323; e <= 308; ++e) {
    const double p = std::pow(10.0, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL), 1.25 * p});
  }
  std::mt19937_64 bits(20240601);
  std::uniform_real_distribution<double> screen(-2000.0, 2000.0);
  for (int k = 0; k < 50000; ++k) {
    const std::uint64_t pattern = bits();
    double d = 0;
    std::memcpy(&d, &pattern, sizeof d);
    if (std::isfinite(d)) values.push_back(d);
    // Keeps two decimals: 14.847 becomes 1485, then 14.85.
    values.push_back(std::round(screen(bits) * 100) / 100);
  }
  int differing = 0;
  for (double d : values) {
    const std::string expected = by_to_chars(d);
    const std::string got = media::shortest_decimal_by_printf(d);
    // Counting goes on after the tenth mismatch, so the log stays short but the total below is
    // complete.
    if (got != expected && ++differing <= 10) ADD_FAILURE() << "to_chars writes " << expected << ", the fallback " << got;
  }
  EXPECT_EQ(differing, 0) << "of " << values.size();
}
#endif

}  // namespace
