#include "shell/WorkbookRoot.hpp"

namespace course {

void WorkbookRoot::enter_frame(int frame) {
  clip().stop();
  if (frame != 1 || !container_mc.expired()) return;
  std::shared_ptr<media::Clip> pager = create_library_clip("Main");
  if (!pager) {
    report("the movie has no library clip Main; the workbook shows no pages");
    return;
  }
  pager->set_name("container_mc");
  pager->set_position(0, 0);
  clip().insert_child_at(pager, 0);
  container_mc = pager;
}

}  // namespace course
