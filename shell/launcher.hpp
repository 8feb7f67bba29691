#pragma once

#include "media/behaviour_contract.hpp"
#include "shell/shell_behaviour.hpp"

namespace course {

// The launcher movie's root clip: it stays on frame 1 and switches the display to full screen.
class Launcher : public ShellBehaviour {
 public:
  static const media::BehaviourContract& contract();
  void enter_frame(int frame) override;
};

}  // namespace course
