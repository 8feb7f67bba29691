#pragma once

#include "shell/shell_behaviour.hpp"

namespace course {

// The launcher movie's root clip: it stays on frame 1 and switches the display to full screen.
class LauncherRoot : public ShellBehaviour {
 public:
  void enter_frame(int frame) override;
};

}  // namespace course
