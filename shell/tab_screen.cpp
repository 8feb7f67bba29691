/*
 * Runs a screen whose tabs take turns filling one content area. Entering frame 1 reads the
 * settings; open_unit then fills in the unit, wires the tabs and opens tab 0, so it relies on the
 * tab count and titles read before. Each accepted tab click marks the new tab and replaces the
 * loader slot, and the return button calls the function that the menu handed over. Unit tab
 * screens work out their movies from the unit number, while the others take them from a setting or
 * a default list.
 */
#include "shell/tab_screen.hpp"

#include <string>

#include "media/value.hpp"
#include "shell/content_paths.hpp"
#include "shell/review_screen.hpp"
#include "shell/unit_titles.hpp"

namespace course {

namespace {

// Serves both ways: tab_name builds child names from it, and on_tab_click strips it to get the
// number back.
constexpr std::string_view kTabPrefix = "btnTab";
constexpr std::string_view kUnitText = "unitText";
constexpr std::string_view kUnitNumber = "txt0";
constexpr std::string_view kUnitTitle = "txt1";
// More tabs than this is a broken setting, not a screen.
constexpr int kMostTabs = 64;
// Position in the pair of paths that open_unit builds: 0 is the poster, 1 the workbook.
constexpr int kWorkbookTab = 1;

std::string tab_name(int k) { return std::string(kTabPrefix) + std::to_string(k); }

}  // namespace

const media::BehaviourContract& TabScreen::contract() {
  using media::ChildKind;
  using media::SettingType;
  static const media::BehaviourContract c{
      .class_name = "mainUnitTab_1",
      .placed_on = "`mainTab_mc` of the unit tab and songs movies",
      .note = "absent settings default to a unit tab screen",
      .children =
          {
              {.name = std::string(kTabPrefix),
               .numbered = true,
               .count = {.setting = "TabNum"},
               .kind = ChildKind::Clip,
               .min_frames = 2,
               .role = "a tab: frame 1 normal, frame 2 current"},
              {.name = "returnBtn", .name_setting = "returnButton", .role = "the return button"},
              {.name = std::string(kUnitText),
               .only_if = "unitScreen",
               .kind = ChildKind::Clip,
               .role = "holds the unit's number and title",
               .children = {{.name = std::string(kUnitNumber), .kind = ChildKind::Text, .role = "the unit's number"},
                            {.name = std::string(kUnitTitle), .kind = ChildKind::Text, .role = "the unit's title"}}},
          },
      .settings =
          {
              {.name = "TabNum", .low = 0, .high = kMostTabs, .fallback = "3", .role = "number of tabs"},
              {.name = "ii", .fallback = "1", .role = "unit number until the menu gives one"},
              {.name = "TabtitlePath", .type = SettingType::TextList,
               .role = "list of movie paths, tab 0 first; omitted on unit tab screens"},
              {.name = "unitScreen", .type = SettingType::Flag, .fallback = "true",
               .role = "true on the five unit tab screens"},
              {.name = "returnButton", .type = SettingType::Text, .fallback = "returnBtn",
               .role = "name of the return button, `returnBtn1` or `returnBtn`"},
              {.name = "returnLabel", .type = SettingType::Text, .one_of = {"F1", "F2", "F3", "F4", "F5"},
               .fallback = "F1", .role = "the menu frame the return shows"},
              {.name = "hideWorkbookFor", .low = 1, .high = paths::kUnitCount,
               .role = "unit number whose workbook tab is hidden: " + std::to_string(paths::kUnitWithoutWorkbook) +
                       " on the tab screen of its page"},
              {.name = std::string(kUnitTitlesSetting), .type = SettingType::TextList,
               .fallback = "the built-in titles",
               .role = "the course's own titles, one text for each of the " + std::to_string(paths::kUnitCount) +
                       " units, unit 1 first; shown while `unitScreen`"},
          },
  };
  return c;
}

// Names both classes because a ReviewScreen is a TabScreen too; screen_behaviour puts this text in
// its log line.
std::string TabScreen::screen_class_names() {
  return contract().class_name + " or " + ReviewScreen::contract().class_name;
}

void TabScreen::enter_frame(int frame) {
  clip().stop();
  bind_children(frame);
  // Settings are read on frame 1 only, so entering another frame does not overwrite the unit that
  // open_unit has set.
  if (frame == 1) read_settings();
}

void TabScreen::read_settings() {
  // No defaults are passed in these calls; the fallbacks stand in the contract, where ReviewScreen
  // replaces some of them.
  tab_count_ = whole_number_setting("TabNum");
  unit_ = whole_number_setting("ii");
  unit_screen_ = flag_setting("unitScreen");
  return_button_ = text_setting("returnButton");
  return_label_ = text_setting("returnLabel");
  hide_workbook_for_ = whole_number_setting("hideWorkbookFor");

  if (unit_screen_) {
    // A unit tab screen builds its two paths from the unit number when it opens.
    tab_movies_.clear();
    titles_ = unit_titles();
  } else {
    const media::Value& list = setting("TabtitlePath");
    if (list.is_list()) {
      tab_movies_ = list.as_strings();
    } else {
      // An absent list is normal and stays silent, while a value of the wrong type is reported.
      // Both end with the default movies, which are none unless a subclass supplies them.
      if (!list.is_null()) report("setting TabtitlePath is not a list of movie paths");
      tab_movies_ = default_tab_movies();
    }
    titles_.clear();
  }
}

std::vector<std::string> TabScreen::unit_titles() const {
  if (std::optional<std::vector<std::string>> titles = authored_unit_titles()) {
    // Looked up by unit number: position 0 stands for no unit.
    titles->insert(titles->begin(), std::string());
    return std::move(*titles);
  }
  return tab_unit_titles();
}

void TabScreen::open_unit(int unit, MenuReturn way_back) {
  unit_ = unit;
  if (unit_screen_) {
    log("currentUnit is : " + std::to_string(unit_));
    tab_movies_ = {paths::poster(unit_), paths::workbook(unit_)};
    // 0 means that no unit hides its workbook tab. Hiding affects only the clip: the path stays in
    // tab_movies_, so the tab numbers don't shift.
    if (hide_workbook_for_ != 0 && unit_ == hide_workbook_for_) {
      if (media::Clip* workbook = bound(tab_name(kWorkbookTab))) workbook->set_visible(false);
    }
    if (bound(kUnitText)) {
      if (media::Clip* title = bound(kUnitText, kUnitTitle)) {
        // The sign is checked before the cast, since a negative unit would turn into a huge index.
        // Without a title the text field keeps what it had, and the number is still written.
        if (unit_ >= 0 && static_cast<std::size_t>(unit_) < titles_.size()) {
          title->set_text(titles_[static_cast<std::size_t>(unit_)]);
        } else {
          report("no title for unit " + std::to_string(unit_));
        }
      }
      if (media::Clip* number = bound(kUnitText, kUnitNumber)) number->set_text(std::to_string(unit_));
    }
  }

  for (int k = 0; k < tab_count_; ++k) {
    media::Clip* tab = bound(tab_name(k));
    // A tab missing from the clip is skipped, and the remaining ones are still wired.
    if (!tab) continue;
    // The tabs share one handler, which tells them apart by the name of the clicked clip.
    wire_click(*tab, "open_tab", [this](const media::MouseEvent& e) { on_tab_click(e); });
    tab->show_frame(k == 0 ? 2 : 1);
  }

  back_ = std::move(way_back);
  if (!back_) report("was opened without a way back to the menu; its return button leads nowhere");

  open_tab(0);

  if (media::Clip* back = bound(return_button_)) {
    wire_click(*back, "return_to_menu", [this](const media::MouseEvent&) { return_to_menu(); });
  }
}

void TabScreen::open_tab(int k) {
  // The old slot goes first, so its movie has stopped before the next one loads. loader_ is only a
  // weak pointer; being a child of this clip is what keeps the new slot alive.
  discard_slot(loader_);
  auto slot = add_slot("loader");
  loader_ = slot;
  if (k >= 0 && static_cast<std::size_t>(k) < tab_movies_.size()) {
    slot->load(tab_movies_[static_cast<std::size_t>(k)]);
  } else if (!unit_screen_) {
    report("tab " + std::to_string(k) + " has no movie in TabtitlePath");
  }
}

void TabScreen::on_tab_click(const media::MouseEvent& e) {
  // Comes before the checks below, so on a unit tab screen even a click that is then rejected
  // silences the sounds.
  if (unit_screen_) stop_all_sounds();
  if (!e.current_target) return;
  std::optional<int> k = number_after(e.current_target->name(), kTabPrefix);
  // With three tabs, `btnTab2` gives 2 and passes, while `btnTab3` gives 3 and is refused. A
  // refused click leaves the current tab and its movie in place.
  if (!k || *k >= tab_count_) {
    report("tab " + e.current_target->name() + " is not one of its " + std::to_string(tab_count_) + " tabs");
    return;
  }
  for (int t = 0; t < tab_count_; ++t) {
    if (media::Clip* tab = bound(tab_name(t))) tab->show_frame(t == *k ? 2 : 1);
  }
  open_tab(*k);
}

void TabScreen::return_to_menu() {
  if (!back_) {
    report("return button: the screen was opened without a way back to the menu");
    return;
  }
  // Copies: the menu's re-entry unloads this screen's own movie. Its release waits until the
  // handler has returned, but nothing of the screen is read once the menu has been called.
  const MenuReturn back = back_;
  const std::string label = return_label_;
  // True for the screens that are not unit tab screens, which asks the menu to unload the slot
  // holding them.
  const bool release_screen = !unit_screen_;
  if (std::string problem = back(label, release_screen); !problem.empty()) report("return button: " + problem);
}

}  // namespace course
