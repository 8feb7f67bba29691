#pragma once

#include <memory>
#include <string>
#include <vector>

#include "media/behaviour_contract.hpp"
#include "shell/menu_return.hpp"
#include "shell/shell_behaviour.hpp"

namespace course {

// A tab screen: tabs `btnTab0`.. that each load one movie into the content area, and a return
// button that re-enters the unit menu. The unit tab screens also show the unit's number and
// title and load the unit's poster and workbook; the songs screen loads the five songs.
class TabScreen : public ShellBehaviour {
 public:
  static const media::BehaviourContract& contract();
  // The classes a menu slot's screen may have, for log lines.
  static std::string screen_class_names();
  void enter_frame(int frame) override;

  // Called by the menu: sets the screen up for `unit` (a unit tab screen's unit; ignored by
  // the others) and loads tab 0. `way_back` is where the return button leads; a screen opened
  // without one says so, and so does its return button.
  void open_unit(int unit, MenuReturn way_back);

  int tab_count() const { return tab_count_; }
  // The unit shown: the `ii` setting until the menu opens a unit.
  int unit() const { return unit_; }
  const std::vector<std::string>& tab_movies() const { return tab_movies_; }
  bool unit_screen() const { return unit_screen_; }

 protected:
  // The tabs' movies when the clip names none and the screen is no unit screen.
  virtual std::vector<std::string> default_tab_movies() const { return {}; }

 private:
  void read_settings();
  // The titles by unit number (position 0 empty): the clip's `unitTitles` when it carries a
  // usable list, else the built-in titles of the tab screens.
  std::vector<std::string> unit_titles() const;
  void on_tab_click(const media::MouseEvent& e);
  void return_to_menu();
  // Replaces the content area with a new one loading tab k's movie, if the tab has one.
  void open_tab(int k);

  int tab_count_ = 0;
  int unit_ = 0;
  bool unit_screen_ = true;
  std::vector<std::string> tab_movies_;
  std::vector<std::string> titles_;
  std::string return_button_;
  std::string return_label_;
  int hide_workbook_for_ = 0;
  std::weak_ptr<media::LoaderSlot> loader_;
  // The way back the menu handed over when it opened the screen.
  MenuReturn back_;
};

}  // namespace course
