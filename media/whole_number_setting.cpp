/*
 * Checks an authored setting in a fixed order (missing, not a number, not whole, out of range) and
 * returns the first fault together with a usable int, so a caller can report the fault and still
 * carry on.
 */
#include "media/whole_number_setting.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace media {

WholeNumberRead read_whole_number(const Value& authored, const SettingNeed* need) {
  const int fallback = need ? need->whole_number_fallback() : 0;
  if (authored.is_null()) return {fallback, WholeNumberFault::Missing};
  if (!authored.is_number()) return {fallback, WholeNumberFault::NotANumber};
  const double d = authored.as_number();
  if (!std::isfinite(d) || d != std::floor(d)) return {fallback, WholeNumberFault::NotWhole};
  // A declaration whose low is not below its high counts as no range, so 0 and 0 admit any int.
  const bool ranged = need && need->low < need->high;
  // Within int whatever the declaration says, so the cast below is defined.
  const double low = std::max<double>(ranged ? need->low : std::numeric_limits<int>::min(), std::numeric_limits<int>::min());
  const double high = std::min<double>(ranged ? need->high : std::numeric_limits<int>::max(),
                                       std::numeric_limits<int>::max());
  if (d < low || d > high) {
    // With 1 to 9 and clamp, 12 yields 9 and 0 yields 1; without clamp both yield the fallback.
    const bool nearest = ranged && need->clamp;
    return {nearest ? static_cast<int>(d < low ? low : high) : fallback, WholeNumberFault::OutOfRange};
  }
  return {static_cast<int>(d), WholeNumberFault::None};
}

std::string range_text(const SettingNeed& need) {
  if (need.low >= need.high) return {};
  return " " + std::to_string(static_cast<long long>(need.low)) + " to " +
         std::to_string(static_cast<long long>(need.high));
}

}  // namespace media
