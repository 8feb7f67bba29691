#pragma once

#include <array>
#include <memory>
#include <string>

#include "shell/brightness_transform.hpp"
#include "shell/menu_page.hpp"
#include "shell/menu_page_row.hpp"
#include "shell/shell_behaviour.hpp"

namespace course {

// The unit menu: five pages of unit buttons (frames "F1" to "F5"), paging buttons, review
// buttons and the exit button. A unit button loads its page's unit tab movie into the page's
// slot and hands the tab screen the unit number. The five pages share one set of page logic,
// driven by `menu_page_rows`; the named operations below are its entry points.
class U1menu : public ShellBehaviour {
 public:
  void enter_frame(int frame) override;

  // Page set-up: titles, numbers and handlers of the page's buttons, and a fresh page slot.
  void init() { set_up_page(menu_page_rows[0]); }
  void init1() { set_up_page(menu_page_rows[1]); }
  void init2() { set_up_page(menu_page_rows[2]); }
  void init3() { set_up_page(menu_page_rows[3]); }
  void init4() { set_up_page(menu_page_rows[4]); }
  // Wires the paging buttons and dims the one that leads nowhere on the page shown.
  void initi();
  void initExit();
  // Wires the review (and, where the content has one, the songs) button; a fresh review slot.
  void initreview();

  void nextFun();
  void backFun();
  BrightnessTransform& set_brightness(double value);

  void over(const media::MouseEvent& e) { on_over(menu_page_rows[0], e); }
  void over1(const media::MouseEvent& e) { on_over(menu_page_rows[1], e); }
  void over2(const media::MouseEvent& e) { on_over(menu_page_rows[2], e); }
  void over3(const media::MouseEvent& e) { on_over(menu_page_rows[3], e); }
  void over4(const media::MouseEvent& e) { on_over(menu_page_rows[4], e); }
  void out(const media::MouseEvent& e) { on_out(menu_page_rows[0], e); }
  void out1(const media::MouseEvent& e) { on_out(menu_page_rows[1], e); }
  void out2(const media::MouseEvent& e) { on_out(menu_page_rows[2], e); }
  void out3(const media::MouseEvent& e) { on_out(menu_page_rows[3], e); }
  void out4(const media::MouseEvent& e) { on_out(menu_page_rows[4], e); }
  void overExit(const media::MouseEvent& e) { on_over(menu_page_rows[0], e); }
  void outExit(const media::MouseEvent& e) { on_out(menu_page_rows[0], e); }
  void overreview(const media::MouseEvent& e) { on_over(menu_page_rows[0], e); }
  void outreview(const media::MouseEvent& e) { on_out(menu_page_rows[0], e); }

  void onUnitNvagation(const media::MouseEvent& e) { on_unit_click(menu_page_rows[0], e); }
  void onUnitNvagation1(const media::MouseEvent& e) { on_unit_click(menu_page_rows[1], e); }
  void onUnitNvagation2(const media::MouseEvent& e) { on_unit_click(menu_page_rows[2], e); }
  void onUnitNvagation3(const media::MouseEvent& e) { on_unit_click(menu_page_rows[3], e); }
  void onUnitNvagation4(const media::MouseEvent& e) { on_unit_click(menu_page_rows[4], e); }
  void onUnitNvagationreview();
  // The songs button, where the menu's content has one: the songs screen in the review slot.
  void onUnitNvagationsong();
  void Exit_F();

  void mediaLoaded() { on_loaded(menu_page_rows[0]); }
  void mediaLoaded1() { on_loaded(menu_page_rows[1]); }
  void mediaLoaded2() { on_loaded(menu_page_rows[2]); }
  void mediaLoaded3() { on_loaded(menu_page_rows[3]); }
  void mediaLoaded4() { on_loaded(menu_page_rows[4]); }
  void mediaLoadedreview();

  // Shows a page again after the screen opened from it could not be loaded or started: the
  // page's entry runs, then the wiring a tab screen's return does (page 1's set-up on page 1,
  // the paging, exit and review buttons), so every control of the page works again.
  void return_to_page(int page_number);

  // The fields of page 1..5: page(1).loader is the menu's `loader`, page(2).counter its
  // `counter1`, and so on.
  MenuPage& page(int number) { return pages_.at(static_cast<std::size_t>(number - 1)); }
  const MenuPage& page(int number) const { return pages_.at(static_cast<std::size_t>(number - 1)); }

  BrightnessTransform color;
  std::weak_ptr<media::LoaderSlot> loaderreview;

 private:
  void enter_page(const MenuPageRow& row);
  void set_up_page(const MenuPageRow& row);
  void on_over(const MenuPageRow& row, const media::MouseEvent& e);
  void on_out(const MenuPageRow& row, const media::MouseEvent& e);
  void on_unit_click(const MenuPageRow& row, const media::MouseEvent& e);
  void on_loaded(const MenuPageRow& row);
  void start_page_load(const MenuPageRow& row);
  void open_from_review_slot(std::string movie);
  void start_review_load();
  // Wires a control with the page's roll-over growth.
  void wire_growth(media::Clip& control, const MenuPageRow& row);
  void wire_review_growth(media::Clip& control);
  // A paging button that leads nowhere: dimmed, no hand cursor, deaf to the mouse.
  void dim(media::Clip& button);
  void undim(media::Clip& button);

  std::array<MenuPage, 5> pages_;
  // What the review slot's loading frame loads: the review screen or the songs screen.
  std::string review_slot_movie_;
  // The page shown when the review slot's screen was asked for: where a failure goes back to.
  int review_opened_from_ = first_page;
};

}  // namespace course
