/*
 * Entering a frame stops the clip there, and frame 1 alone also asks the platform for full screen,
 * so later frames never repeat it.
 */
#include "shell/launcher.hpp"

#include "media/platform.hpp"

namespace course {

const media::BehaviourContract& Launcher::contract() {
  static const media::BehaviourContract c{
      .class_name = "LauncherRoot",
      .placed_on = "the launcher's root symbol",
      .note = "stays on frame 1 and switches to full screen",
  };
  return c;
}

void Launcher::enter_frame(int frame) {
  clip().stop();
  if (frame == 1) platform().full_screen();
}

}  // namespace course
