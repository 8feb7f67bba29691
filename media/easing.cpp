/*
 * Turns an easing name into a plain function from time to progress. The lookup scans a fixed table
 * and returns a pointer to a wrapper around one curve, which pins the end points and passes the
 * times between on to the formula. The curves hold no state, so a pointer can be kept and called
 * at will; what tunes them comes in the parameter map of each call, with defaults filled in where
 * a value is absent.
 */
#include "media/easing.hpp"

#include <cctype>
#include <cmath>
#include <numbers>

namespace media {

namespace {

constexpr double kPi = std::numbers::pi;

// An infinite or NaN parameter counts as absent, so it can't spread into the curve.
double param(const EasingParams& p, std::string_view name, double fallback) {
  auto it = p.find(name);
  return it == p.end() || !std::isfinite(it->second) ? fallback : it->second;
}

// The curves below are Robert Penner's equations with start 0, change 1 and duration 1; they
// are only called for 0 < t < 1, the end points being fixed by `exact_ends`.
double linear(double t, const EasingParams&) { return t; }

double in_quad(double t, const EasingParams&) { return t * t; }
double out_quad(double t, const EasingParams&) { return t * (2 - t); }
// The halves meet at 0.5: 2 * 0.25 on the left, 1 - 2 * 0.25 on the right. The other in-out curves
// join at the same value, so a change to one half needs its match in the other.
double in_out_quad(double t, const EasingParams&) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

double in_cubic(double t, const EasingParams&) { return t * t * t; }
double out_cubic(double t, const EasingParams&) { return 1 + std::pow(t - 1, 3); }
double in_out_cubic(double t, const EasingParams&) { return t < 0.5 ? 4 * t * t * t : 1 + 4 * std::pow(t - 1, 3); }

double in_quart(double t, const EasingParams&) { return std::pow(t, 4); }
// t - 1 is negative here, so even powers are subtracted from 1, while the odd ones of the cubic
// and quintic are added.
double out_quart(double t, const EasingParams&) { return 1 - std::pow(t - 1, 4); }
double in_out_quart(double t, const EasingParams&) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(t - 1, 4); }

double in_quint(double t, const EasingParams&) { return std::pow(t, 5); }
double out_quint(double t, const EasingParams&) { return 1 + std::pow(t - 1, 5); }
double in_out_quint(double t, const EasingParams&) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 + 16 * std::pow(t - 1, 5); }

double in_sine(double t, const EasingParams&) { return 1 - std::cos(t * kPi / 2); }
double out_sine(double t, const EasingParams&) { return std::sin(t * kPi / 2); }
double in_out_sine(double t, const EasingParams&) { return (1 - std::cos(kPi * t)) / 2; }

double in_expo(double t, const EasingParams&) { return std::pow(2, 10 * (t - 1)); }
// Comes only to 1 - 2^-10, about 0.999, as t nears 1; `exact_ends` supplies the final 1.
double out_expo(double t, const EasingParams&) { return 1 - std::pow(2, -10 * t); }
double in_out_expo(double t, const EasingParams&) {
  return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}

double in_circ(double t, const EasingParams&) { return 1 - std::sqrt(1 - t * t); }
double out_circ(double t, const EasingParams&) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double in_out_circ(double t, const EasingParams&) {
  // The square roots stay real only while t is within 0..1.
  return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(2 * t - 2, 2)) + 1) / 2;
}

// Elastic: `amplitude` below 1 is raised to 1 (the curve must still reach its end); `period`
// defaults to 0.3 (0.45 for in-out). The phase s makes the oscillation meet the end points.
struct Elastic {
  double a, p, s;
};
Elastic elastic(const EasingParams& params, double default_period) {
  double a = param(params, "amplitude", 0), p = param(params, "period", default_period);
  if (p <= 0) p = default_period;
  if (a < 1) return {1, p, p / 4};
  // The phase solves a * sin(2 * pi * s / p) = 1, which brings the curve to its end value: a = 1
  // gives p / 4, a = 2 gives p / 12. asin needs 1 / a to be at most 1, hence the branch above for
  // smaller amplitudes.
  return {a, p, p / (2 * kPi) * std::asin(1 / a)};
}
double in_elastic(double t, const EasingParams& params) {
  auto [a, p, s] = elastic(params, 0.3);
  t -= 1;
  return -(a * std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / p));
}
double out_elastic(double t, const EasingParams& params) {
  auto [a, p, s] = elastic(params, 0.3);
  return a * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}
double in_out_elastic(double t, const EasingParams& params) {
  auto [a, p, s] = elastic(params, 0.3 * 1.5);
  // Time becomes -1..1: the swing grows up to the middle and dies away after it. Both formulas
  // give 0.5 at 0.
  t = t * 2 - 1;
  if (t < 0) return -0.5 * (a * std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / p));
  return a * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) * 0.5 + 1;
}

double overshoot(const EasingParams& params) { return param(params, "overshoot", 1.70158); }
double in_back(double t, const EasingParams& params) {
  double s = overshoot(params);
  // Negative while t < s / (s + 1), about 0.63 by default, so progress leaves 0..1: t = 0.5 gives
  // about -0.088.
  return t * t * ((s + 1) * t - s);
}
double out_back(double t, const EasingParams& params) {
  double s = overshoot(params);
  t -= 1;
  return t * t * ((s + 1) * t + s) + 1;
}
double in_out_back(double t, const EasingParams& params) {
  // Each half is scaled by 0.5, which would halve the dip; with the default overshoot the factor
  // brings it back to about 0.1, the depth of `in_back`.
  double s = overshoot(params) * 1.525;
  t *= 2;
  if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
  t -= 2;
  return 0.5 * (t * t * ((s + 1) * t + s) + 2);
}

// Four parabolas of equal steepness that meet at 1, as 7.5625 is 2.75 squared. The constants added
// are the low points of the later arcs: at t = 2 / 2.75 the second gives 0.25 + 0.75 = 1.
double out_bounce(double t, const EasingParams&) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}
double in_bounce(double t, const EasingParams& p) { return 1 - out_bounce(1 - t, p); }
double in_out_bounce(double t, const EasingParams& p) {
  return t < 0.5 ? in_bounce(t * 2, p) / 2 : out_bounce(t * 2 - 1, p) / 2 + 0.5;
}

// Taking the curve as a template argument makes one ordinary function per curve, which fits the
// plain pointer the table stores.
template <EasingFn curve>
double exact_ends(double t, const EasingParams& params) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  return curve(t, params);
}

struct Named {
  std::string_view name;
  EasingFn fn;
};

constexpr Named kTable[] = {
    {"linear", exact_ends<linear>},
    {"easeNone", exact_ends<linear>},
    {"easeIn", exact_ends<in_quad>},  // a bare "easeIN" in content means the quadratic ease-in
    {"easeInQuad", exact_ends<in_quad>},
    {"easeOutQuad", exact_ends<out_quad>},
    {"easeInOutQuad", exact_ends<in_out_quad>},
    {"easeInCubic", exact_ends<in_cubic>},
    {"easeOutCubic", exact_ends<out_cubic>},
    {"easeInOutCubic", exact_ends<in_out_cubic>},
    {"easeInQuart", exact_ends<in_quart>},
    {"easeOutQuart", exact_ends<out_quart>},
    {"easeInOutQuart", exact_ends<in_out_quart>},
    {"easeInQuint", exact_ends<in_quint>},
    {"easeOutQuint", exact_ends<out_quint>},
    {"easeInOutQuint", exact_ends<in_out_quint>},
    {"easeInSine", exact_ends<in_sine>},
    {"easeOutSine", exact_ends<out_sine>},
    {"easeInOutSine", exact_ends<in_out_sine>},
    {"easeInExpo", exact_ends<in_expo>},
    {"easeOutExpo", exact_ends<out_expo>},
    {"easeInOutExpo", exact_ends<in_out_expo>},
    {"easeInCirc", exact_ends<in_circ>},
    {"easeOutCirc", exact_ends<out_circ>},
    {"easeInOutCirc", exact_ends<in_out_circ>},
    {"easeInElastic", exact_ends<in_elastic>},
    {"easeOutElastic", exact_ends<out_elastic>},
    {"easeInOutElastic", exact_ends<in_out_elastic>},
    {"easeInBack", exact_ends<in_back>},
    {"easeOutBack", exact_ends<out_back>},
    {"easeInOutBack", exact_ends<in_out_back>},
    {"easeInBounce", exact_ends<in_bounce>},
    {"easeOutBounce", exact_ends<out_bounce>},
    {"easeInOutBounce", exact_ends<in_out_bounce>},
};

bool same_no_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // tolower accepts only unsigned char values and EOF, so a negative char must be cast first.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

EasingFn find_easing(std::string_view name) {
  for (const auto& n : kTable)
    if (same_no_case(n.name, name)) return n.fn;
  return nullptr;
}

}  // namespace media
