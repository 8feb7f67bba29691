#include "media/value.hpp"

#include <cmath>
#include <limits>

#include "media/shortest_decimal.hpp"

namespace media {

int Value::as_int(int fallback) const {
  if (!is_number()) return fallback;
  const double d = std::trunc(std::get<double>(data_));
  // Compared as doubles first: both ends of int are exact in a double.
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) return fallback;
  return static_cast<int>(d);
}

const std::string& Value::as_string() const {
  static const std::string empty;
  return is_string() ? std::get<std::string>(data_) : empty;
}

const Value::List& Value::as_list() const {
  static const List empty;
  return is_list() ? std::get<List>(data_) : empty;
}

namespace {

// Shortest decimal form that reads back as the same number ("1" for 1, "0.5" for 0.5).
std::string decimal(double d) {
  if (!std::isfinite(d)) return {};
  // Whole numbers (item names, digits of answers) are written without exponent or point.
  if (d == std::floor(d) && std::abs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  return shortest_decimal(d);
}

}  // namespace

std::vector<std::string> Value::as_strings() const {
  std::vector<std::string> out;
  // Every entry yields one text, so positions in the list (one answer per row) stay aligned.
  for (const Value& v : as_list()) {
    if (v.is_string())
      out.push_back(v.as_string());
    else if (v.is_number())
      out.push_back(decimal(v.as_number()));
    else if (v.is_bool())
      out.push_back(v.as_bool() ? "true" : "false");
    else
      out.emplace_back();
  }
  return out;
}

}  // namespace media
