#pragma once

#include <map>
#include <string>
#include <string_view>

namespace media {

// Named parameters of an easing ("overshoot", "amplitude", "period").
using EasingParams = std::map<std::string, double, std::less<>>;
// An easing curve: normalised time 0..1 to progress, exactly 0 at 0 and 1 at 1.
using EasingFn = double (*)(double t, const EasingParams& params);

// The curve of a name, matched without regard to case: "linear" and the Penner family
// ("easeInQuad" ... "easeInOutBounce"), plus "easeIN" for the quadratic ease-in. Null for an
// unknown name.
EasingFn find_easing(std::string_view name);

}  // namespace media
