#pragma once

#include "shell/brightness_transform.hpp"
#include "shell/shell_behaviour.hpp"

namespace course {

// A workbook's pager: one exercise page per frame, leafed with `next_mc` and `back_mc`. The
// button that leads nowhere is dimmed, and every turn silences all sounds.
class Main : public ShellBehaviour {
 public:
  void enter_frame(int frame) override;

  void initi();
  void nextFun();
  void backFun();
  BrightnessTransform& set_brightness(double value);

  BrightnessTransform color;

 private:
  void wire_paging_buttons();
};

}  // namespace course
