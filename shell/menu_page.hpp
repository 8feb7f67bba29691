#pragma once

#include <memory>
#include <string>
#include <vector>

#include "media/clip.hpp"
#include "media/loader_slot.hpp"

namespace course {

// The fields of one page of the unit menu. Page 1's are the menu's `counter`, `unitNum` ...
// `loader`; page 2's are `counter1` ... `loader1`, and so on to page 5's `counter4`.
struct MenuPage {
  int counter = 0;               // the number written on the next unit button during set-up
  int unitNum = 0;               // one past the last index that gets handlers
  std::vector<std::string> unitTitle;
  int currentUnit = 0;           // unit of the button clicked last
  int currentClickedNum = 0;     // index of the button clicked last
  std::weak_ptr<media::Clip> currentClicked;
  std::weak_ptr<media::LoaderSlot> loader;
};

}  // namespace course
