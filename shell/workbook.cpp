#include "shell/workbook.hpp"

#include "shell/workbook_pager.hpp"

namespace course {

namespace {
constexpr std::string_view kPagerSymbol = "Main";
}

const media::BehaviourContract& Workbook::contract() {
  static const media::BehaviourContract c{
      .class_name = "WorkbookRoot",
      .placed_on = "a workbook's root symbol",
      .note = "creates the library clip `Main` beneath everything",
      .library = {{.symbol = std::string(kPagerSymbol),
                   .role = "the pager this root creates",
                   .class_name = WorkbookPager::contract().class_name}},
  };
  return c;
}

void Workbook::enter_frame(int frame) {
  clip().stop();
  if (frame != 1 || !pager_.expired()) return;
  // The pager goes into the tree before it shows its first page, so that the page's exercise
  // sets itself up in place and its log lines name it by its full path.
  std::shared_ptr<media::Clip> pager = make_library_clip(kPagerSymbol);
  if (!pager) {
    report("the movie has no library clip Main; the workbook shows no pages");
    return;
  }
  pager->set_name("container_mc");
  pager->set_position(0, 0);
  clip().insert_child_at(pager, 0);
  pager_ = pager;
  start_clip(*pager);
}

}  // namespace course
