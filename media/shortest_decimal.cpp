#include "media/shortest_decimal.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <version>

namespace media {

namespace {

// A decimal with `digits` significant digits (no leading or trailing zero, "0" for zero),
// the first of which stands for 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// `d` correctly rounded to `precision` significant digits, as printf's %e gives it.
Decimal rounded(double d, int precision) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%.*e", precision - 1, std::fabs(d));
  Decimal out;
  const char* c = text.data();
  // The mantissa's digits, whatever the locale puts between them.
  for (; *c && *c != 'e'; ++c)
    if (*c >= '0' && *c <= '9') out.digits += *c;
  if (*c == 'e') out.exponent = static_cast<int>(std::strtol(c + 1, nullptr, 10));
  return out;
}

// The neighbour of `x` one unit of its last digit up (+1) or down (-1), at the same precision.
std::optional<Decimal> step(Decimal x, int by) {
  std::string& s = x.digits;
  int at = static_cast<int>(s.size()) - 1;
  if (by > 0) {
    while (at >= 0 && s[at] == '9') s[at--] = '0';
    if (at < 0) {
      s.insert(s.begin(), '1');
      s.pop_back();
      ++x.exponent;
    } else {
      ++s[at];
    }
  } else {
    while (at >= 0 && s[at] == '0') s[at--] = '9';
    if (at < 0) return std::nullopt;
    --s[at];
    if (s[0] == '0') {
      if (s.size() == 1) return std::nullopt;
      s.erase(s.begin());
      s.push_back('9');
      --x.exponent;
    }
  }
  return x;
}

// Reads `x` back as a double with strtod, in scientific form so no locale's point is needed.
double value_of(const Decimal& x, bool negative) {
  const std::string text = (negative ? "-" : "") + x.digits + "e" + std::to_string(x.exponent - static_cast<int>(x.digits.size()) + 1);
  return std::strtod(text.c_str(), nullptr);
}

// The fewest significant digits that read back as `d`; of several such, the nearest to `d`.
// Printf's rounding is the nearest at each precision; only where the gap below `d` is narrower
// than the gap above (at a power of two) can a neighbour read back when it does not.
Decimal shortest(double d) {
  const bool negative = std::signbit(d);
  for (int precision = 1; precision < 17; ++precision) {
    const Decimal nearest = rounded(d, precision);
    if (value_of(nearest, negative) == d) return nearest;
    for (int by : {1, -1}) {
      const auto other = step(nearest, by);
      if (other && other->digits.size() == static_cast<std::size_t>(precision) && value_of(*other, negative) == d)
        return *other;
    }
  }
  return rounded(d, 17);
}

std::string without_trailing_zeros(std::string digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

std::string scientific(const Decimal& x) {
  std::string out(1, x.digits[0]);
  if (x.digits.size() > 1) out += "." + x.digits.substr(1);
  const int e = std::abs(x.exponent);
  out += x.exponent < 0 ? "e-" : "e+";
  if (e < 10) out += '0';
  return out + std::to_string(e);
}

// Fixed notation; a whole number with more places than digits is written exactly, as
// to_chars writes it (1234567890123456768, not 1234567890123456800).
std::string fixed(const Decimal& x, double magnitude) {
  const int count = static_cast<int>(x.digits.size());
  if (x.exponent >= count - 1) {
    std::array<char, 400> text{};
    std::snprintf(text.data(), text.size(), "%.0f", magnitude);
    return text.data();
  }
  if (x.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-x.exponent - 1), '0') + x.digits;
  const auto point = static_cast<std::size_t>(x.exponent + 1);
  return x.digits.substr(0, point) + "." + x.digits.substr(point);
}

}  // namespace

std::string shortest_decimal_by_printf(double d) {
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  if (std::isnan(d)) return std::signbit(d) ? "-nan" : "nan";
  const std::string sign = std::signbit(d) ? "-" : "";
  if (d == 0) return sign + "0";
  Decimal x = shortest(d);
  x.digits = without_trailing_zeros(std::move(x.digits));
  const std::string as_fixed = fixed(x, std::fabs(d));
  const std::string as_scientific = scientific(x);
  return sign + (as_scientific.size() < as_fixed.size() ? as_scientific : as_fixed);
}

std::string shortest_decimal(double d) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  std::array<char, 32> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), d);
  return error == std::errc() ? std::string(text.data(), end) : std::string();
#else
  return shortest_decimal_by_printf(d);
#endif
}

}  // namespace media
