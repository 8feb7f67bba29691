/*
 * Checks the easing curves that are looked up by name: their exact ends, sample values against the
 * equations, name matching, and the effect of the optional parameters. The value checks mostly go
 * through one helper that turns an unknown name into NaN, so a missing curve fails its comparison
 * instead of crashing. Curves are stateless here: each call passes the time and a parameter map,
 * and the tests need no order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "media/easing.hpp"

namespace {

// The end-point test walks this list, so a curve that isn't named here is not covered by it.
const char* const kEveryName[] = {
    "linear",         "easeNone",         "easeIn",          "easeInQuad",     "easeOutQuad",      "easeInOutQuad",
    "easeInCubic",    "easeOutCubic",     "easeInOutCubic",  "easeInQuart",    "easeOutQuart",     "easeInOutQuart",
    "easeInQuint",    "easeOutQuint",     "easeInOutQuint",  "easeInSine",     "easeOutSine",      "easeInOutSine",
    "easeInExpo",     "easeOutExpo",      "easeInOutExpo",   "easeInCirc",     "easeOutCirc",      "easeInOutCirc",
    "easeInElastic",  "easeOutElastic",   "easeInOutElastic", "easeInBack",    "easeOutBack",      "easeInOutBack",
    "easeInBounce",   "easeOutBounce",    "easeInOutBounce",
};

double at(std::string_view name, double t, const media::EasingParams& p = {}) {
  auto fn = media::find_easing(name);
  return fn ? fn(t, p) : std::nan("");
}

}  // namespace

// The comparison is exact on purpose. An equation alone can miss its end: 1 - 2^-10 for
// `easeOutExpo` at 1 gives about 0.999, not 1. Times outside 0 to 1 hold the nearer end, and NaN
// counts as the start.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (const char* name : kEveryName) {
    auto fn = media::find_easing(name);
    ASSERT_NE(fn, nullptr) << name;
    for (const media::EasingParams& p : {media::EasingParams{}, media::EasingParams{{"amplitude", 2}, {"period", 0.5}},
                                         media::EasingParams{{"overshoot", 3}}}) {
      EXPECT_EQ(fn(0, p), 0.0) << name;
      EXPECT_EQ(fn(1, p), 1.0) << name;
      EXPECT_EQ(fn(-0.5, p), 0.0) << name << " before the start";
      EXPECT_EQ(fn(1.5, p), 1.0) << name << " after the end";
      EXPECT_EQ(fn(std::nan(""), p), 0.0) << name;
      // Between the ends only finiteness is required, since back and elastic curves rightly leave
      // the range 0 to 1.
      for (double t = 0.05; t < 1; t += 0.05) EXPECT_TRUE(std::isfinite(fn(t, p))) << name << " at " << t;
    }
  }
}

TEST(Easing, CurvesFollowTheirEquations) {
  struct Case {
    const char* name;
    double t;
    double value;
  };
  // The in-out curves join two halves: `easeInOutQuad` gives 2 * 0.25 * 0.25 = 0.125 at 0.25 and 1
  // - 0.125 = 0.875 at 0.75. `easeInBounce` mirrors the out curve, 1 - 0.765625 = 0.234375. For
  // elastic, 0.075 is a quarter of the 0.3 period: there the sine is 0 and the value 1, and at
  // 0.15 the sine is 1 and the value about 1.354.
  const Case cases[] = {
      {"linear", 0.3, 0.3},
      {"easeInQuad", 0.5, 0.25},
      {"easeOutQuad", 0.5, 0.75},
      {"easeInOutQuad", 0.25, 0.125},
      {"easeInOutQuad", 0.75, 0.875},
      {"easeInCubic", 0.5, 0.125},
      {"easeOutCubic", 0.5, 0.875},
      {"easeInQuart", 0.5, 0.0625},
      {"easeOutQuint", 0.5, 1 - 0.03125},
      {"easeInSine", 0.5, 1 - std::sqrt(0.5)},
      {"easeInOutSine", 0.5, 0.5},
      {"easeInExpo", 0.5, std::pow(2, -5)},
      {"easeOutExpo", 0.5, 1 - std::pow(2, -5)},
      {"easeInOutExpo", 0.5, 0.5},
      {"easeOutCirc", 0.5, std::sqrt(0.75)},
      {"easeOutBounce", 0.5, 0.765625},
      {"easeInBounce", 0.5, 0.234375},
      {"easeInOutBounce", 0.5, 0.5},
      {"easeInBack", 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
      {"easeOutElastic", 0.075, 1 + std::pow(2, -0.75) * std::sin((0.075 - 0.075) * 2 * M_PI / 0.3)},
      {"easeOutElastic", 0.15, 1 + std::pow(2, -1.5) * std::sin((0.15 - 0.075) * 2 * M_PI / 0.3)},
  };
  for (const auto& c : cases) EXPECT_NEAR(at(c.name, c.t), c.value, 1e-12) << c.name << " at " << c.t;
  EXPECT_LT(at("easeInBack", 0.3), 0) << "back dips below the start";
  EXPECT_GT(at("easeOutBack", 0.7), 1) << "and overshoots the end";
  EXPECT_GT(at("easeOutElastic", 0.15), 1);
}

// Whole names must match apart from case; a fragment such as "bounce", an added letter or a space
// finds nothing.
TEST(Easing, NamesMatchWithoutRegardToCase) {
  for (const char* name : {"easeOutElastic", "easeoutelastic", "EASEOUTELASTIC", "EaseOutElastic"})
    EXPECT_EQ(media::find_easing(name), media::find_easing("easeOutElastic")) << name;
  for (const char* name : {"easeIN", "easein", "EASEIN"})
    EXPECT_EQ(at(name, 0.5), 0.25) << name << " is the quadratic ease-in";
  EXPECT_EQ(at("easeNone", 0.4), 0.4);
  EXPECT_EQ(at("LINEAR", 0.4), 0.4);
  for (const char* name : {"", "easeOutElastics", "bounce", "easeInOut", "ease In Quad"})
    EXPECT_EQ(media::find_easing(name), nullptr) << name;
}

TEST(Easing, ParametersShapeTheirOwnCurvesOnly) {
  // The overshoot of back: 0 makes it a plain cubic.
  EXPECT_NEAR(at("easeInBack", 0.5, {{"overshoot", 0}}), 0.125, 1e-12);
  // At 0.5 an overshoot of 3 gives 0.25 * (4 * 0.5 - 3) = -0.25, deeper than the default's -0.088
  // or so.
  EXPECT_LT(at("easeInBack", 0.5, {{"overshoot", 3}}), at("easeInBack", 0.5));
  // Elastic has no overshoot and ignores one; amplitude and period change it.
  const double plain = at("easeOutElastic", 0.2);
  EXPECT_EQ(at("easeOutElastic", 0.2, {{"overshoot", 5}}), plain);
  EXPECT_NE(at("easeOutElastic", 0.2, {{"amplitude", 2}}), plain);
  // Compared at 0.25 because at 0.2 both periods give a sine of 0.5 (150 and 30 degrees), and the
  // curves would agree there.
  EXPECT_NE(at("easeOutElastic", 0.25, {{"period", 0.6}}), at("easeOutElastic", 0.25));
  // An amplitude below 1 can't reach the end and counts as 1; a period of 0 as the default.
  EXPECT_EQ(at("easeOutElastic", 0.2, {{"amplitude", 0.5}}), plain);
  EXPECT_EQ(at("easeOutElastic", 0.2, {{"period", 0}}), plain);
  EXPECT_EQ(at("easeOutQuad", 0.2, {{"amplitude", 4}}), at("easeOutQuad", 0.2));
}
