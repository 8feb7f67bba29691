#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/shell_behaviour.hpp"

namespace course {

// What a tab screen is when its clip carries no settings: a unit tab screen, or (for Story)
// the review screen.
struct TabScreenDefaults {
  int TabNum = 3;
  std::vector<std::string> TabtitlePath;
  bool unitScreen = true;
  std::string returnButton = "returnBtn";
  std::string returnLabel = "F1";
};

// A tab screen: tabs `btnTab0`.. that each load one movie into the content area, and a return
// button that re-enters the unit menu. The unit tab screens also show the unit's number and
// title and load the unit's poster and workbook; the songs screen loads the five songs.
class mainUnitTab_1 : public ShellBehaviour {
 public:
  mainUnitTab_1() = default;
  explicit mainUnitTab_1(TabScreenDefaults defaults) : defaults_(std::move(defaults)) {}

  void enter_frame(int frame) override;

  // Called by the menu once it has set `ii`: sets the screen up and loads tab 0.
  void init();
  void onTabNvagation(const media::MouseEvent& e);
  void onReturnToMenu();

  int TabNum = 0;
  int ii = 0;
  std::vector<std::string> TabtitlePath;
  std::vector<std::string> unitTitle;
  std::weak_ptr<media::LoaderSlot> loader;
  std::weak_ptr<media::Clip> currentClicked;
  int currentClickedNum = 0;
  std::weak_ptr<media::Clip> myParent;

  bool unit_screen() const { return unitScreen_; }

 private:
  void read_settings();
  int int_setting(std::string_view name, int fallback) const;
  std::string text_setting(std::string_view name, const std::string& fallback) const;
  // Replaces the content area with a new one loading tab k's movie, if the tab has one.
  void open_tab(int k);

  TabScreenDefaults defaults_;
  bool unitScreen_ = true;
  std::string returnButton_;
  std::string returnLabel_;
  int hideWorkbookFor_ = 0;
};

}  // namespace course
