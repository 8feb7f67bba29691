#pragma once

#include "shell/mainUnitTab_1.hpp"

namespace course {

// The review screen: a tab screen of the eight review movies that returns to page 1.
class Story : public mainUnitTab_1 {
 public:
  Story();
};

}  // namespace course
