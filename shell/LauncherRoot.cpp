/*
 * Stops the playhead on every entered frame, but asks for full screen on frame 1 only.
 */
#include "shell/LauncherRoot.hpp"

#include "media/platform.hpp"
#include "media/stage.hpp"

namespace course {

void LauncherRoot::enter_frame(int frame) {
  clip().stop();
  if (frame == 1) stage().platform().full_screen();
}

}  // namespace course
