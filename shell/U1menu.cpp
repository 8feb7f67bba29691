/*
 * Runs a paged menu on one clip whose frames are the unit pages, then loading frames matched to
 * the page rows, then a loading frame for the review slot. A click on a unit or review button
 * records the choice, attaches the slot's callbacks and shows a loading frame, whose entry starts
 * the load. When the load completes, the tab screen inside is given its unit number and started;
 * when it fails, the menu goes back to a page. A slot has to exist before its loading frame is
 * entered.
 */
#include "shell/U1menu.hpp"

#include <string>

#include "media/platform.hpp"
#include "media/stage.hpp"
#include "shell/content_paths.hpp"
#include "shell/mainUnitTab_1.hpp"
#include "shell/unit_titles.hpp"

namespace course {

namespace {

constexpr double dimmed = -0.3;
constexpr double normal = 0;
constexpr double grown_scale = 1.1;
constexpr double grow_seconds = 1;
constexpr double shrink_seconds = 0.5;

// menu_unit_titles has to hold at least ten entries, or the range taken for page 1 would run past
// its end.
std::vector<std::string> page_titles(const MenuPageRow& row) {
  const auto& all = menu_unit_titles();
  // Page 1 keeps its own ten titles; the other pages look the whole course up by index.
  if (row.page == first_page) return {all.begin(), all.begin() + 10};
  return all;
}

}  // namespace

void U1menu::enter_frame(int frame) {
  // Without the stop the playhead could run on from the pages into the loading frames, whose entry
  // starts a load.
  clip().stop();
  if (frame == first_page) {
    // Page 1 skips set_up_page here; backFun and return_to_page call init themselves once it is
    // shown, as does MainIntro after loading the menu.
    enter_page(menu_page_rows[0]);
    color = BrightnessTransform{};
    initi();
    initExit();
    initreview();
  } else if (frame > first_page && frame <= last_page) {
    // Rows are taken in page order from index 0, so frame 2 uses row 1. enter_page comes first
    // because set_up_page reads the counter, unitNum and titles it fills in.
    enter_page(menu_page_rows[static_cast<std::size_t>(frame - 1)]);
    set_up_page(menu_page_rows[static_cast<std::size_t>(frame - 1)]);
  } else if (frame > last_page && frame < review_loading_frame) {
    // The loading frames follow the pages in the same order: with last_page 5, frame 6 uses row 0
    // and frame 8 uses row 2.
    start_page_load(menu_page_rows[static_cast<std::size_t>(frame - last_page - 1)]);
  } else if (frame == review_loading_frame) {
    start_review_load();
  }
}

// Resets the page's state on each entry: numbering starts from first_unit again, and currentUnit
// is 0 until a unit is clicked.
void U1menu::enter_page(const MenuPageRow& row) {
  MenuPage& p = page(row.page);
  p.counter = row.first_unit;
  p.unitNum = row.unit_num;
  p.currentUnit = 0;
  p.unitTitle = page_titles(row);
}

// The handlers attached here keep a reference to row, so it must outlive them; enter_frame passes
// an element of menu_page_rows.
void U1menu::set_up_page(const MenuPageRow& row) {
  MenuPage& p = page(row.page);
  const std::string suffix(row.suffix);

  for (int k = row.first_index; k < row.review_index; ++k) {
    media::Clip* button = required_child(std::string(row.prefix) + std::to_string(k));
    if (!button) {
      // A missing button still uses up its number: with first_unit 11 and the second button gone,
      // the third still shows 13.
      ++p.counter;
      continue;
    }
    if (media::Clip* title = required_child(*button, row.title_field)) {
      if (k >= 0 && static_cast<std::size_t>(k) < p.unitTitle.size()) {
        title->set_text(p.unitTitle[static_cast<std::size_t>(k)]);
      } else {
        report("no title for button index " + std::to_string(k));
      }
    }
    if (media::Clip* number = required_child(*button, row.number_field)) number->set_text(std::to_string(p.counter));
    ++p.counter;
  }

  // Wiring has its own bound: labels stop before review_index, while handlers go to every button
  // found below unitNum.
  for (int k = row.first_index; k < p.unitNum; ++k) {
    media::Clip* button = required_child(std::string(row.prefix) + std::to_string(k));
    if (!button) continue;
    wire_click(*button, "onUnitNvagation" + suffix, [this, &row](const media::MouseEvent& e) { on_unit_click(row, e); });
    wire_growth(*button, row);
  }

  // The slot of an earlier visit goes first, or each visit would add another.
  discard_slot(p.loader);
  p.loader = add_slot(row.slot_name);
}

// The row's suffix is part of each key, so rows with different suffixes don't share a handler key
// on the same control.
void U1menu::wire_growth(media::Clip& control, const MenuPageRow& row) {
  const std::string suffix(row.suffix);
  control.on(media::MouseEventType::RollOver, key("over" + suffix),
             [this, &row](const media::MouseEvent& e) { on_over(row, e); });
  control.on(media::MouseEventType::RollOut, key("out" + suffix),
             [this, &row](const media::MouseEvent& e) { on_out(row, e); });
}

void U1menu::on_over(const MenuPageRow& row, const media::MouseEvent& e) {
  if (!e.current_target) return;
  page(row.page).currentClicked = e.current_target->shared_from_this();
  grow(*e.current_target, grown_scale, grow_seconds);
}

void U1menu::on_out(const MenuPageRow& row, const media::MouseEvent& e) {
  if (!e.current_target) return;
  page(row.page).currentClicked = e.current_target->shared_from_this();
  grow(*e.current_target, 1, shrink_seconds);
}

void U1menu::on_unit_click(const MenuPageRow& row, const media::MouseEvent& e) {
  if (!e.current_target) return;
  MenuPage& p = page(row.page);
  std::optional<int> k = index_after(e.current_target->name(), row.prefix);
  // The button at review_index itself is accepted, because start_page_load opens the review for
  // it.
  if (!k || *k < row.first_index || *k > row.review_index) {
    report("button " + e.current_target->name() + " names no unit of page " + std::to_string(row.page));
    return;
  }
  p.currentClicked = e.current_target->shared_from_this();
  // The unit number is one above the button index, so index 3 gives unit 4. Both values are set
  // before the frame changes, since start_page_load reads currentClickedNum.
  p.currentUnit = *k + 1;
  p.currentClickedNum = *k;

  auto slot = p.loader.lock();
  if (!slot) {
    report("page " + std::to_string(row.page) + " has no slot to open a screen in");
    return;
  }
  const std::string suffix(row.suffix);
  // The callbacks are attached before the loading frame is shown: entering that frame starts the
  // load, and a quick result would otherwise find no handler.
  slot->on_complete(key("mediaLoaded" + suffix), [this, &row] { on_loaded(row); });
  // A screen that can't be loaded must not leave the child on the loading frame: the page
  // comes back. The loader has already logged why.
  slot->on_failure(key("mediaFailed" + suffix), [this, &row] {
    // A failure that arrives once another frame is shown is ignored, so it can't pull the child
    // away from there.
    if (clip().current_frame() == row.loading_frame) return_to_page(row.page);
  });
  clip().show_frame(row.loading_frame);
}

void U1menu::start_page_load(const MenuPageRow& row) {
  MenuPage& p = page(row.page);
  auto slot = p.loader.lock();
  if (!slot) {
    report("page " + std::to_string(row.page) + " has no slot to load into");
    return;
  }
  // If review_index is 10, button 9 loads the page's unit tab and button 10 the review.
  if (p.currentClickedNum < row.review_index) {
    slot->load(paths::unit_tab(row.page));
  } else {
    slot->load(paths::review);
  }
}

void U1menu::on_loaded(const MenuPageRow& row) {
  const MenuPage& p = page(row.page);
  auto slot = p.loader.lock();
  if (!slot) return;
  // A screen that can't be started has no way back of its own: the page comes back instead.
  auto* tab = screen_behaviour<mainUnitTab_1>(slot->content(), "mainTab_mc", "mainUnitTab_1 or Story",
                                              "back to page " + std::to_string(row.page));
  if (!tab) {
    return_to_page(row.page);
    return;
  }
  // The unit number is handed over before init, so the screen has it when it starts. A Story
  // passes the lookup above too, as it derives from mainUnitTab_1.
  tab->ii = p.currentUnit;
  tab->init();
}

// Drops page 1's slot here because that page's entry doesn't run set_up_page, which replaces the
// slot of the later pages. Those pages in turn don't set up paging, exit and review on entry, so
// the three calls at the end do it for whichever page is shown.
void U1menu::return_to_page(int page_number) {
  discard_slot(page(first_page).loader);
  clip().show_frame(page_number);
  if (clip().current_frame() == first_page) init();
  initi();
  initExit();
  initreview();
}

void U1menu::wire_review_growth(media::Clip& control) {
  control.on(media::MouseEventType::RollOver, key("overreview"), [this](const media::MouseEvent& e) { overreview(e); });
  control.on(media::MouseEventType::RollOut, key("outreview"), [this](const media::MouseEvent& e) { outreview(e); });
}

void U1menu::initreview() {
  if (media::Clip* review = required_child("review")) {
    wire_click(*review, "onUnitNvagationreview", [this](const media::MouseEvent&) { onUnitNvagationreview(); });
    wire_review_growth(*review);
  }
  // The songs button is optional content: without it the menu offers no way to the songs.
  if (media::Clip* song = clip().child("song_btn")) {
    wire_click(*song, "onUnitNvagationsong", [this](const media::MouseEvent&) { onUnitNvagationsong(); });
    wire_review_growth(*song);
  }
  // A fresh slot also clears away whatever the review or songs button loaded before.
  discard_slot(loaderreview);
  loaderreview = add_slot("loaderreview");
}

void U1menu::onUnitNvagationreview() { open_from_review_slot(std::string(paths::review)); }
void U1menu::onUnitNvagationsong() { open_from_review_slot(std::string(paths::song)); }

// Review and songs share this slot and its callbacks, so either movie needs a tab screen in
// mainTab_mc, or the menu goes back to the page it was opened from.
void U1menu::open_from_review_slot(std::string movie) {
  auto slot = loaderreview.lock();
  if (!slot) {
    report("no review slot to open " + movie + " in");
    return;
  }
  // Stored before the frame changes, because start_review_load reads it on entry.
  review_slot_movie_ = std::move(movie);
  const int shown = clip().current_frame();
  // Opened from page 3, a failed load returns to page 3; from a frame that is no page it returns
  // to page 1.
  review_opened_from_ = shown >= first_page && shown <= last_page ? shown : first_page;
  slot->on_complete(key("mediaLoadedreview"), [this] { mediaLoadedreview(); });
  slot->on_failure(key("mediaFailedreview"), [this] {
    if (clip().current_frame() == review_loading_frame) return_to_page(review_opened_from_);
  });
  clip().show_frame(review_loading_frame);
}

void U1menu::start_review_load() {
  auto slot = loaderreview.lock();
  if (!slot || review_slot_movie_.empty()) {
    report("review loading frame entered with nothing to load");
    return;
  }
  slot->load(review_slot_movie_);
}

void U1menu::mediaLoadedreview() {
  auto slot = loaderreview.lock();
  if (!slot) return;
  auto* tab = screen_behaviour<mainUnitTab_1>(slot->content(), "mainTab_mc", "mainUnitTab_1 or Story",
                                              "back to page " + std::to_string(review_opened_from_));
  if (!tab) {
    return_to_page(review_opened_from_);
    return;
  }
  // The number comes from page 1's state whichever page the screen was opened from.
  tab->ii = page(first_page).currentUnit;
  tab->init();
}

void U1menu::initExit() {
  media::Clip* exit = required_child("exit_btn");
  if (!exit) return;
  exit->on(media::MouseEventType::Click, key("Exit_F"), [this](const media::MouseEvent&) { Exit_F(); });
  exit->set_button_mode(true);
  exit->on(media::MouseEventType::RollOver, key("overExit"), [this](const media::MouseEvent& e) { overExit(e); });
  exit->on(media::MouseEventType::RollOut, key("outExit"), [this](const media::MouseEvent& e) { outExit(e); });
}

void U1menu::Exit_F() { stage().platform().quit(); }

// One colour object serves all buttons, so each call is followed at once by apply_to on the button
// meant.
BrightnessTransform& U1menu::set_brightness(double value) {
  color.brightness = value;
  return color;
}

void U1menu::dim(media::Clip& button) {
  button.set_button_mode(false);
  button.set_mouse_enabled(false);
  set_brightness(dimmed).apply_to(button);
}

// Button mode is left as it is; nextFun and backFun switch it on themselves.
void U1menu::undim(media::Clip& button) {
  button.set_mouse_enabled(true);
  set_brightness(normal).apply_to(button);
}

void U1menu::initi() {
  media::Clip* next = required_child("next_mc");
  media::Clip* back = required_child("back_mc");
  if (next) next->set_button_mode(true);
  if (back) back->set_button_mode(true);
  const int shown = clip().current_frame();
  // Dimming comes after button mode is switched on for both, since dim has to switch it off again
  // at either end of the pages.
  if (back && shown == first_page) dim(*back);
  if (next && shown == last_page) dim(*next);
  if (next) next->on(media::MouseEventType::Click, key("nextFun"), [this](const media::MouseEvent&) { nextFun(); });
  if (back) back->on(media::MouseEventType::Click, key("backFun"), [this](const media::MouseEvent&) { backFun(); });
}

void U1menu::nextFun() {
  // Sounds stop even when no page turn follows, as on the last page.
  stop_all_sounds();
  const int shown = clip().current_frame();
  // Only the pages lead on; past page 5 lie the loading frames, which no paging may show.
  if (shown < first_page || shown >= last_page) return;
  if (media::Clip* next = required_child("next_mc")) next->set_button_mode(true);
  if (media::Clip* back = required_child("back_mc")) back->set_button_mode(true);
  clip().show_frame(shown + 1);
  // The page's entry may have built the paging buttons afresh: look them up again.
  if (media::Clip* next = required_child("next_mc"); next && clip().current_frame() == last_page) dim(*next);
  if (media::Clip* back = required_child("back_mc")) undim(*back);
}

// On page 1 this only silences the sounds. When a turn lands on page 1, its entry has already
// dimmed back_mc through initi, so only next_mc needs restoring here.
void U1menu::backFun() {
  stop_all_sounds();
  const int shown = clip().current_frame();
  if (shown <= first_page || shown > last_page) return;
  clip().show_frame(shown - 1);
  if (clip().current_frame() == first_page) init();
  if (media::Clip* next = required_child("next_mc")) {
    next->set_button_mode(true);
    undim(*next);
  }
}

}  // namespace course
