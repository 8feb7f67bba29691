#pragma once

#include <string>

// The look every movie of the sample course shares: the stage, the regions every screen agrees
// on, and the one palette of colours.
namespace coursebuild::look {

// The tab strip and the return button sit above `content_top`; posters, workbooks, reviews
// and songs draw inside the content area, x 40..1240 and y 130..700.
inline constexpr double kStageWidth = 1280;
inline constexpr double kStageHeight = 720;
inline constexpr int kFps = 24;
inline constexpr double kHeaderHeight = 120;
inline constexpr double kContentLeft = 40;
inline constexpr double kContentTop = 130;
inline constexpr double kContentWidth = 1200;
inline constexpr double kContentHeight = 570;
inline constexpr double kContentRight = kContentLeft + kContentWidth;
inline constexpr double kContentBottom = kContentTop + kContentHeight;

// Bright, calm colours. The screens around the lessons:
inline const std::string kPaper = "#fff8e7";      // screen background
inline const std::string kBars = "#f4ebd9";       // around the stage
inline const std::string kSky = "#8ecae6";        // header bands
inline const std::string kInk = "#2d3142";        // text
inline const std::string kWhite = "#ffffff";
inline const std::string kSea = "#219ebc";        // outlines
inline const std::string kSun = "#ffb703";        // the current tab
inline const std::string kOrange = "#fb8500";
inline const std::string kLeaf = "#90be6d";       // go buttons
inline const std::string kLeafDark = "#5a8f3d";
inline const std::string kBerry = "#ef476f";      // number badges
inline const std::string kSoftRed = "#f28482";   // exit

// The exercise pages, whose cards sit on a paler panel and whose words are a bluer ink:
inline const std::string kPanel = "#fffaf0";
inline const std::string kPanelEdge = "#f2d9a6";
inline const std::string kCard = "#ffffff";
inline const std::string kCardEdge = "#9fc5e8";
inline const std::string kStripe = "#eef6fc";     // behind a row of choices
inline const std::string kPageInk = "#2d3e50";
inline const std::string kCheck = "#4caf50";      // Check and OK
inline const std::string kAgain = "#f39c34";
inline const std::string kPager = "#5b9bd5";      // the pager's arrows
inline const std::string kStar = "#ffd54f";
inline const std::string kDock = "#e3eef8";       // where a match word waits

// Pastel panels, one after the other by unit or page.
inline const std::string kPastels[] = {"#fde2e4", "#e2f0cb", "#dbeafe", "#fff1c1", "#e9d5ff", "#cdeae5"};
inline const std::string& pastel(int n) { return kPastels[static_cast<unsigned>(n) % 6]; }

}  // namespace coursebuild::look
