/*
 * Runs a screen of numbered tabs whose movies load one at a time into a single slot. Entering
 * frame 1 turns the clip's settings into fields; init then builds the screen from them, so it has
 * to come later, once the clip hangs inside the menu's slot. A tab click replaces the slot and
 * marks the chosen tab. The return button climbs to the menu, shows the labelled frame and wires
 * its buttons again. The unitScreen_ flag separates screens that derive their paths from a unit
 * number from those that are given a list.
 */
#include "shell/mainUnitTab_1.hpp"

#include <string>

#include "media/stage.hpp"
#include "media/value.hpp"
#include "shell/U1menu.hpp"
#include "shell/content_paths.hpp"
#include "shell/unit_titles.hpp"

namespace course {

namespace {

constexpr std::string_view tab_prefix = "btnTab";
// More tabs than this is a broken setting, not a screen.
constexpr int most_tabs = 64;
// Tab numbers index TabtitlePath, so this must match the workbook's place in the pair that init
// builds.
constexpr int workbook_tab = 1;

std::string tab_name(int k) { return std::string(tab_prefix) + std::to_string(k); }

}  // namespace

void mainUnitTab_1::enter_frame(int frame) {
  clip().stop();
  if (frame == 1) read_settings();
}

// An absent setting falls back silently; only one of the wrong type is reported.
int mainUnitTab_1::int_setting(std::string_view name, int fallback) const {
  const media::Value& v = setting(name);
  if (v.is_null()) return fallback;
  if (!v.is_number()) {
    report("setting " + std::string(name) + " is not a number; using " + std::to_string(fallback));
    return fallback;
  }
  return v.as_int(fallback);
}

std::string mainUnitTab_1::text_setting(std::string_view name, const std::string& fallback) const {
  const media::Value& v = setting(name);
  if (v.is_null()) return fallback;
  if (!v.is_string()) {
    report("setting " + std::string(name) + " is not a text; using \"" + fallback + "\"");
    return fallback;
  }
  return v.as_string();
}

void mainUnitTab_1::read_settings() {
  TabNum = int_setting("TabNum", defaults_.TabNum);
  if (TabNum < 0 || TabNum > most_tabs) {
    report("setting TabNum " + std::to_string(TabNum) + " is out of range; using " + std::to_string(defaults_.TabNum));
    TabNum = defaults_.TabNum;
  }
  // init works from the value ii has when it runs, so a unit number set between this and init
  // replaces the setting.
  ii = int_setting("ii", 1);

  const media::Value& unit = setting("unitScreen");
  unitScreen_ = unit.is_bool() ? unit.as_bool() : defaults_.unitScreen;
  if (!unit.is_null() && !unit.is_bool()) report("setting unitScreen is not true or false");

  returnButton_ = text_setting("returnButton", defaults_.returnButton);
  returnLabel_ = text_setting("returnLabel", defaults_.returnLabel);
  hideWorkbookFor_ = int_setting("hideWorkbookFor", 0);

  if (unitScreen_) {
    // A unit tab screen builds its two paths from the unit number at init.
    TabtitlePath.clear();
    unitTitle = tab_unit_titles();
  } else {
    const media::Value& list = setting("TabtitlePath");
    if (list.is_list()) {
      TabtitlePath = list.as_strings();
    } else {
      if (!list.is_null()) report("setting TabtitlePath is not a list of movie paths");
      TabtitlePath = defaults_.TabtitlePath;
    }
    unitTitle.clear();
  }
}

void mainUnitTab_1::init() {
  if (unitScreen_) {
    log("currentUnit is : " + std::to_string(ii));
    TabtitlePath = {paths::poster(ii), paths::workbook(ii)};
    // 0 hides nothing. Hiding changes only the tab's visibility: TabNum and the other tabs'
    // numbers stay as they are.
    if (hideWorkbookFor_ != 0 && ii == hideWorkbookFor_) {
      if (media::Clip* workbook = required_child(tab_name(workbook_tab))) workbook->set_visible(false);
    }
    if (media::Clip* text = required_child("unitText")) {
      if (media::Clip* title = required_child(*text, "txt1")) {
        // Titles are indexed by the unit number itself, so unit 1 takes entry 1, not entry 0.
        if (ii >= 0 && static_cast<std::size_t>(ii) < unitTitle.size()) {
          title->set_text(unitTitle[static_cast<std::size_t>(ii)]);
        } else {
          report("no title for unit " + std::to_string(ii));
        }
      }
      if (media::Clip* number = required_child(*text, "txt0")) number->set_text(std::to_string(ii));
    }
  }

  for (int k = 0; k < TabNum; ++k) {
    media::Clip* tab = required_child(tab_name(k));
    if (!tab) continue;
    wire_click(*tab, "onTabNvagation", [this](const media::MouseEvent& e) { onTabNvagation(e); });
    // Frame 2 marks the selected tab and frame 1 the others; tab 0 starts selected to match
    // open_tab(0) below.
    tab->show_frame(k == 0 ? 2 : 1);
  }

  // The menu clip: this clip's parent is the movie's root, whose parent is the menu's slot.
  media::Clip* root = clip().parent();
  media::Clip* slot = root ? root->parent() : nullptr;
  media::Clip* menu = slot ? slot->parent() : nullptr;
  if (menu) {
    myParent = menu->shared_from_this();
  } else {
    myParent.reset();
    report("is not inside a menu's loader slot; its return button leads nowhere");
  }

  open_tab(0);

  if (media::Clip* back = required_child(returnButton_)) {
    wire_click(*back, "onReturnToMenu", [this](const media::MouseEvent&) { onReturnToMenu(); });
  }
}

// Each opening drops the old slot and makes a new one, so two tabs' movies never share a slot. A
// number beyond the list leaves the new slot empty: with two paths, k = 2 loads nothing, which is
// reported only outside unit screens.
void mainUnitTab_1::open_tab(int k) {
  discard_slot(loader);
  auto slot = add_slot("loader");
  loader = slot;
  if (k >= 0 && static_cast<std::size_t>(k) < TabtitlePath.size()) {
    slot->load(TabtitlePath[static_cast<std::size_t>(k)]);
  } else if (!unitScreen_) {
    report("tab " + std::to_string(k) + " has no movie in TabtitlePath");
  }
}

void mainUnitTab_1::onTabNvagation(const media::MouseEvent& e) {
  if (unitScreen_) stop_all_sounds();
  if (!e.current_target) return;
  std::optional<int> k = index_after(e.current_target->name(), tab_prefix);
  // Tabs run from 0 to TabNum - 1: with TabNum 2, btnTab1 is accepted and btnTab2 refused before
  // the selection or the slot changes.
  if (!k || *k >= TabNum) {
    report("tab " + e.current_target->name() + " is not one of its " + std::to_string(TabNum) + " tabs");
    return;
  }
  currentClicked = e.current_target->shared_from_this();
  currentClickedNum = *k;
  for (int t = 0; t < TabNum; ++t) {
    if (media::Clip* tab = clip().child(tab_name(t))) tab->show_frame(t == *k ? 2 : 1);
  }
  open_tab(*k);
}

void mainUnitTab_1::onReturnToMenu() {
  // Held for the whole handler: the menu's re-entry unloads this screen's own movie, whose
  // release waits until the handler has returned.
  std::shared_ptr<media::Clip> menu_clip = myParent.lock();
  U1menu* menu = menu_clip ? menu_clip->behaviour_as<U1menu>() : nullptr;
  // Without a menu the handler leaves before anything is unloaded, so the screen stays usable.
  if (!menu) {
    report("return button: no unit menu three parents up");
    return;
  }
  // The slot two parents up is looked up before anything is discarded, and held strongly, so it
  // can still be unloaded below even if it is the page 1 slot dropped first.
  std::shared_ptr<media::LoaderSlot> holder;
  if (media::Clip* root = clip().parent(); root && root->parent()) {
    holder = std::dynamic_pointer_cast<media::LoaderSlot>(root->parent()->shared_from_this());
  }
  const std::string label = returnLabel_;

  discard_slot(menu->page(first_page).loader);
  if (!unitScreen_ && holder) holder->unload_and_stop();

  // The frame has to be shown before the wiring, since initi dims the paging button according to
  // the page shown.
  if (!menu_clip->show_label(label)) {
    report("the menu has no frame labelled " + label);
    return;
  }
  // init sets up page 1's buttons only, so no other label may run it.
  if (label == "F1") menu->init();
  menu->initi();
  menu->initExit();
  menu->initreview();
}

}  // namespace course
