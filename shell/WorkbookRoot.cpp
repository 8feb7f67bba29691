#include "shell/WorkbookRoot.hpp"

#include "media/movie.hpp"
#include "media/stage.hpp"

namespace course {

void WorkbookRoot::enter_frame(int frame) {
  clip().stop();
  if (frame != 1 || !container_mc.expired()) return;
  const media::Symbol* symbol = clip().movie() ? clip().movie()->symbol("Main") : nullptr;
  if (!symbol) {
    report("the movie has no library clip Main; the workbook shows no pages");
    return;
  }
  // The pager goes into the tree before it shows its first page, so that the page's exercise
  // sets itself up in place and its log lines name it by its full path.
  std::shared_ptr<media::Clip> pager = stage().make_clip(clip().movie(), *symbol);
  pager->set_name("container_mc");
  pager->set_position(0, 0);
  clip().insert_child_at(pager, 0);
  container_mc = pager;
  stage().start(*pager);
}

}  // namespace course
