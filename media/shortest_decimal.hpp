#pragma once

#include <string>

namespace media {

// The shortest decimal text that reads back as the same double, as std::to_chars(first, last, d)
// writes it: fixed or scientific, whichever is shorter (fixed on a tie), "1e-05", "0.001",
// "1234567890123456768". "inf", "-inf" or "nan" for what is not finite.
std::string shortest_decimal(double d);

// The same text made with snprintf and strtod only, for a standard library that has no
// floating-point std::to_chars (libc++ 14, the web build's). shortest_decimal uses it there.
std::string shortest_decimal_by_printf(double d);

}  // namespace media
