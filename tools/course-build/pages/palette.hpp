/*
 * Names each colour by the part it plays, not by its hue, and holds it as a hex string: kCard and
 * kWhite are both #ffffff, yet stay separate so that one can change without the other.
 */
#pragma once

// Bright, calm colours shared by every exercise page.
namespace coursebuild::palette {

inline constexpr const char* kPanel = "#fffaf0";
inline constexpr const char* kPanelEdge = "#f2d9a6";
inline constexpr const char* kCard = "#ffffff";
inline constexpr const char* kCardEdge = "#9fc5e8";
inline constexpr const char* kStripe = "#eef6fc";
inline constexpr const char* kInk = "#2d3e50";
inline constexpr const char* kCheck = "#4caf50";
inline constexpr const char* kAgain = "#f39c34";
inline constexpr const char* kPager = "#5b9bd5";
inline constexpr const char* kWhite = "#ffffff";
inline constexpr const char* kStar = "#ffd54f";
inline constexpr const char* kDock = "#e3eef8";

}  // namespace coursebuild::palette
