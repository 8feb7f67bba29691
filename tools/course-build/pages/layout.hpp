#pragma once

#include "tools/course-build/look.hpp"

// Where things sit on an exercise page. The workbook and review movies are shown in the tab
// screen's content area, whose origin is the stage's: all artwork stays within x 40..1240 and
// y 130..700, below the tab strip and the return button.
namespace coursebuild::layout {

constexpr double kAreaLeft = look::kContentLeft;
constexpr double kAreaTop = look::kContentTop;
constexpr double kAreaRight = look::kContentRight;
constexpr double kAreaBottom = look::kContentBottom;
constexpr double kAreaWidth = look::kContentWidth;
constexpr double kAreaHeight = look::kContentHeight;

// Inside an exercise clip, whose origin is the area's top-left corner.
constexpr double kInstructionTop = 6;
constexpr double kInstructionHeight = 52;
// The speaker button that says the instruction sits at the left end of the instruction line,
// above the work area; the instruction keeps clear of it on both sides, so it stays centred.
constexpr double kSpeakerLeft = 18;
constexpr double kSpeakerTop = 4;
constexpr double kSpeakerSize = 60;
constexpr double kSpeakerRoom = kSpeakerLeft + kSpeakerSize + 10;
constexpr double kWorkTop = 66;
constexpr double kWorkBottom = 476;
constexpr double kPanelBottom = 482;
// The bottom strip holds the check and play-again buttons in its middle; its ends are kept
// free for the pager's back and next buttons.
constexpr double kButtonTop = 492;
constexpr double kButtonWidth = 200;
constexpr double kButtonHeight = 70;
constexpr double kButtonGap = 24;
constexpr double kPagerButtonWidth = 150;
constexpr double kPagerButtonHeight = 80;

}  // namespace coursebuild::layout
