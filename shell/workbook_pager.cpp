#include "shell/workbook_pager.hpp"

namespace course {

namespace {

constexpr std::string_view kNext = "next_mc";
constexpr std::string_view kBack = "back_mc";

}  // namespace

const media::BehaviourContract& WorkbookPager::contract() {
  static const media::BehaviourContract c{
      .class_name = "Main",
      .placed_on = "a workbook's pager (library symbol `Main`)",
      .children =
          {
              {.name = std::string(kNext), .last_frame = 0, .role = "pages on"},
              {.name = std::string(kBack), .last_frame = 0, .role = "pages back"},
          },
  };
  return c;
}

void WorkbookPager::enter_frame(int frame) {
  clip().stop();
  bind_children(frame);
  if (frame == 1) {
    set_up_buttons();
  } else {
    // Only page 1 has entry behaviour. Wiring the buttons again here keeps a page whose
    // content places its own paging buttons working; for buttons that span every page it
    // changes nothing, since a handler attached twice is kept once.
    wire_paging_buttons();
  }
}

void WorkbookPager::wire_paging_buttons() {
  if (media::Clip* next = bound(kNext)) {
    next->on(media::MouseEventType::Click, key("next_page"), [this](const media::MouseEvent&) { next_page(); });
  }
  if (media::Clip* back = bound(kBack)) {
    back->on(media::MouseEventType::Click, key("previous_page"), [this](const media::MouseEvent&) { previous_page(); });
  }
}

void WorkbookPager::set_up_buttons() {
  media::Clip* next = bound(kNext);
  media::Clip* back = bound(kBack);
  if (next) next->set_button_mode(true);
  if (back) back->set_button_mode(true);
  if (back && clip().current_frame() == 1) dim(*back);
  wire_paging_buttons();
}

void WorkbookPager::next_page() {
  stop_all_sounds();
  if (media::Clip* next = bound(kNext)) next->set_button_mode(true);
  if (media::Clip* back = bound(kBack)) back->set_button_mode(true);
  const int last = clip().total_frames();
  if (clip().current_frame() < last) clip().show_frame(clip().current_frame() + 1);
  const int shown = clip().current_frame();
  if (shown == last) {
    if (media::Clip* next = bound(kNext)) dim(*next);
  }
  if (shown != 1) {
    if (media::Clip* back = bound(kBack)) undim(*back);
  }
}

void WorkbookPager::previous_page() {
  // The page turns first (page 1's entry dims back_mc), then the sounds stop.
  if (clip().current_frame() > 1) clip().show_frame(clip().current_frame() - 1);
  stop_all_sounds();
  if (media::Clip* next = bound(kNext)) {
    next->set_button_mode(true);
    undim(*next);
  }
}

}  // namespace course
