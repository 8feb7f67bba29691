#pragma once

#include <memory>

#include "shell/shell_behaviour.hpp"

namespace course {

// A workbook movie's root clip: creates the pager from the library clip `Main` beneath
// everything else the root holds.
class WorkbookRoot : public ShellBehaviour {
 public:
  void enter_frame(int frame) override;

  std::weak_ptr<media::Clip> container_mc;
};

}  // namespace course
