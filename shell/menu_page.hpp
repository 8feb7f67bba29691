#pragma once

#include <memory>
#include <string>
#include <vector>

#include "media/clip.hpp"
#include "media/loader_slot.hpp"

namespace course {

// What the unit menu keeps of one of its pages.
struct MenuPage {
  int counter = 0;               // the number written on the next unit button during set-up
  int unit_num = 0;              // one past the last index that gets handlers
  std::vector<std::string> titles;
  int current_unit = 0;          // unit of the button clicked last
  int clicked_index = 0;         // index of the button clicked last
  std::weak_ptr<media::Clip> clicked;  // the control clicked or rolled over last
  std::weak_ptr<media::LoaderSlot> loader;
};

}  // namespace course
