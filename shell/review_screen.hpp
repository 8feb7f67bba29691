#pragma once

#include "shell/tab_screen.hpp"

namespace course {

// The review screen: a tab screen of the eight review movies that returns to page 1.
class ReviewScreen : public TabScreen {
 public:
  static const media::BehaviourContract& contract();

 protected:
  std::vector<std::string> default_tab_movies() const override;
};

}  // namespace course
