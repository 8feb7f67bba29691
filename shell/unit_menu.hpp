#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "media/behaviour_contract.hpp"
#include "shell/menu_page.hpp"
#include "shell/menu_return.hpp"
#include "shell/menu_page_row.hpp"
#include "shell/shell_behaviour.hpp"

namespace course {

// The unit menu: five pages of unit buttons (frames "F1" to "F5"), paging buttons, review
// buttons and the exit button. A unit button loads its page's unit tab movie into the page's
// slot and hands the tab screen the unit number. The five pages share one set of page logic,
// driven by `menu_page_rows`.
class UnitMenu : public ShellBehaviour {
 public:
  static const media::BehaviourContract& contract();
  static std::string screen_class_names() { return contract().class_name; }
  void enter_frame(int frame) override;

  // Page set-up: titles, numbers and handlers of the page's buttons, and a fresh page slot.
  void set_up_page(int page_number);
  // The next page, as the paging button shows it.
  void next_page();

  const MenuPage& page(int number) const { return pages_.at(index_of(number)); }

 private:
  // The way back handed to a screen opened in `holder` (see MenuReturn).
  MenuReturn return_from(std::weak_ptr<media::LoaderSlot> holder);
  // A screen's return: the page-1 slot discarded, `holder` (if any) unloaded, and the frame
  // labelled `label` shown again with its controls wired (page 1 set up as well). What went
  // wrong, "" when the page shows.
  std::string take_return(const std::string& label, const std::shared_ptr<media::LoaderSlot>& holder);
  // Unloads and forgets a page's slot.
  void discard_page_slot(int page_number) { discard_slot(pages_.at(index_of(page_number)).loader); }
  // The paging, exit and review buttons of the page shown, wired; a fresh review slot.
  void wire_controls();
  void previous_page();
  // Shows a page again after the screen opened from it could not be loaded or started: the
  // page's entry runs, then the wiring a tab screen's return does, so every control of the
  // page works again.
  void return_to_page(int page_number);
  static std::size_t index_of(int page_number) { return static_cast<std::size_t>(page_number - 1); }
  MenuPage& page_of(const MenuPageRow& row) { return pages_.at(index_of(row.page)); }
  void enter_page(const MenuPageRow& row);
  // The titles of units 1..45, unit 1 first: the clip's `unitTitles` when it carries a usable
  // list, else the built-in titles. Read once: a clip's settings don't change.
  const std::vector<std::string>& course_titles();
  void set_up_page(const MenuPageRow& row);
  void wire_paging();
  void wire_exit();
  void wire_review();
  void on_over(const MenuPageRow& row, const media::MouseEvent& e);
  void on_out(const MenuPageRow& row, const media::MouseEvent& e);
  void on_unit_click(const MenuPageRow& row, const media::MouseEvent& e);
  void on_loaded(const MenuPageRow& row);
  void start_page_load(const MenuPageRow& row);
  void open_from_review_slot(std::string movie);
  void start_review_load();
  void on_review_slot_loaded();
  // Wires a control with the page's roll-over growth.
  void wire_growth(media::Clip& control, const MenuPageRow& row);

  std::array<MenuPage, 5> pages_;
  std::vector<std::string> course_titles_;
  std::weak_ptr<media::LoaderSlot> review_slot_;
  // What the review slot's loading frame loads: the review screen or the songs screen.
  std::string review_slot_movie_;
  // The page shown when the review slot's screen was asked for: where a failure goes back to.
  int review_opened_from_ = kFirstPage;
};

}  // namespace course
