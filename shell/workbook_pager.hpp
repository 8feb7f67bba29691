#pragma once

#include "media/behaviour_contract.hpp"
#include "shell/shell_behaviour.hpp"

namespace course {

// A workbook's pager: one exercise page per frame, leafed with `next_mc` and `back_mc`. The
// button that leads nowhere is dimmed, and every turn silences all sounds.
class WorkbookPager : public ShellBehaviour {
 public:
  static const media::BehaviourContract& contract();
  void enter_frame(int frame) override;

 private:
  void next_page();
  void previous_page();
  // Button mode on both paging buttons, back dimmed on page 1, the click handlers wired.
  void set_up_buttons();
  void wire_paging_buttons();
};

}  // namespace course
