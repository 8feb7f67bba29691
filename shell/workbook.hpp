#pragma once

#include <memory>

#include "media/behaviour_contract.hpp"
#include "shell/shell_behaviour.hpp"

namespace course {

// A workbook movie's root clip: creates the pager from the library clip `Main` beneath
// everything else the root holds.
class Workbook : public ShellBehaviour {
 public:
  static const media::BehaviourContract& contract();
  void enter_frame(int frame) override;

  // The pager, once created.
  const std::weak_ptr<media::Clip>& pager() const { return pager_; }

 private:
  std::weak_ptr<media::Clip> pager_;
};

}  // namespace course
