/*
 * Runs a five-page menu over the frames of one clip: entering a frame decides what happens, and a
 * click acts by showing another frame. Clicking a unit notes the choice in the page's record,
 * registers load handlers and shows that page's loading frame, whose entry starts the load. Once
 * the movie is in, its tab screen gets the unit number and a function that brings the menu back.
 * The review and songs screens take the same path through one shared slot. Pages 2 to 5 fill their
 * unit buttons on entry, whereas page 1 needs a set_up_page call after it is shown.
 */
#include "shell/unit_menu.hpp"

#include <string>

#include "media/platform.hpp"
#include "shell/content_paths.hpp"
#include "shell/tab_screen.hpp"
#include "shell/unit_titles.hpp"

namespace course {

namespace {

// A control under the pointer grows by a tenth over one second and goes back to scale 1 in half
// that time.
constexpr double kGrownScale = 1.1;
constexpr double kGrowSeconds = 1;
constexpr double kShrinkSeconds = 0.5;

constexpr std::string_view kNext = "next_mc";
constexpr std::string_view kBack = "back_mc";
constexpr std::string_view kExit = "exit_btn";
constexpr std::string_view kReview = "review";
constexpr std::string_view kSong = "song_btn";

// on_unit_click reads the index back out of this name by the same prefix, so the naming and that
// parsing must change together.
std::string button_name(const MenuPageRow& row, int k) { return std::string(row.prefix) + std::to_string(k); }

// Each page wires its own controls; its handlers' keys say the action and the page.
std::string per_page(std::string_view action, const MenuPageRow& row) {
  // The page number keeps the keys of different pages apart, as in "open_unit on page 2".
  return std::string(action) + " on page " + std::to_string(row.page);
}

// Returns a copy for the page's record. For page 1 the list must hold at least row.unit_buttons()
// titles, since that many are taken from its front.
std::vector<std::string> page_titles(const MenuPageRow& row, const std::vector<std::string>& all) {
  // Page 1 keeps its own ten titles; the other pages look the whole course up by index.
  if (row.page == kFirstPage) return {all.begin(), all.begin() + row.unit_buttons()};
  return all;
}

// Built from the same rows and control names that the wiring uses, so a changed row alters both.
// The minimum frame count is the review loading frame, the highest frame that enter_frame acts on.
media::BehaviourContract menu_contract() {
  using media::ChildKind;
  media::BehaviourContract c{
      .class_name = "U1menu",
      .placed_on = "the menu's `mainMenu_mc`",
      .min_frames = kReviewLoadingFrame,
      .settings = {{.name = std::string(kUnitTitlesSetting),
                    .type = media::SettingType::TextList,
                    .fallback = "the built-in titles",
                    .role = "the course's own titles, one text for each of the " + std::to_string(paths::kUnitCount) +
                            " units, unit 1 first"}},
  };
  for (const MenuPageRow& row : kMenuPageRows) {
    const std::string page = std::to_string(row.page);
    // take_return compares against the label "F1" literally, so a new label scheme has to be
    // carried over there.
    c.labels.push_back({"F" + page, row.page});
    c.children.push_back({.name = std::string(row.prefix),
                          .numbered = true,
                          .first = row.first_index,
                          .count = {.fixed = row.unit_buttons()},
                          .kind = ChildKind::Clip,
                          .first_frame = row.page,
                          .last_frame = row.page,
                          .role = "a unit button of page " + page,
                          .children = {{.name = std::string(row.title_field), .kind = ChildKind::Text,
                                        .role = "the unit's title"},
                                       {.name = std::string(row.number_field), .kind = ChildKind::Text,
                                        .role = "the unit's number"}}});
    // The review button shares the unit buttons' prefix but carries neither title nor number, so
    // it is declared apart from the numbered run.
    c.children.push_back({.name = button_name(row, row.review_index),
                          .first_frame = row.page,
                          .last_frame = row.page,
                          .role = "the review button of page " + page});
  }
  for (std::string_view control : {kNext, kBack, kExit, kReview})
    c.children.push_back({.name = std::string(control), .first_frame = kFirstPage, .last_frame = kLastPage,
                          .role = "wired on every page"});
  c.children.push_back({.name = std::string(kSong), .first_frame = kFirstPage, .last_frame = kLastPage, .optional = true,
                        .role = "opens the songs screen in the review slot"});
  return c;
}

}  // namespace

const media::BehaviourContract& UnitMenu::contract() {
  static const media::BehaviourContract c = menu_contract();
  return c;
}

void UnitMenu::enter_frame(int frame) {
  // The clip halts on each frame it enters; from then on the menu moves by show_frame and
  // show_label.
  clip().stop();
  // Binding comes first because the set-up and wiring below find their controls through bound().
  bind_children(frame);
  if (frame == kFirstPage) {
    // Page 1's entry resets the record and wires the shared controls but leaves titles, numbers
    // and unit clicks alone. Code that shows page 1 again therefore calls set_up_page(kFirstPage)
    // itself.
    enter_page(kMenuPageRows[0]);
    wire_controls();
  } else if (frame > kFirstPage && frame <= kLastPage) {
    enter_page(kMenuPageRows[index_of(frame)]);
    set_up_page(kMenuPageRows[index_of(frame)]);
  } else if (frame > kLastPage && frame < kReviewLoadingFrame) {
    // The loading frames follow the pages in page order: frame 7 is 7 - 5 = page 2, row 1. Each
    // row's loading_frame has to fit this sum, or a click would load for another page.
    start_page_load(kMenuPageRows[index_of(frame - kLastPage)]);
  } else if (frame == kReviewLoadingFrame) {
    start_review_load();
  }
}

void UnitMenu::wire_controls() {
  wire_paging();
  wire_exit();
  wire_review();
}

void UnitMenu::enter_page(const MenuPageRow& row) {
  MenuPage& p = page_of(row);
  // set_up_page counts on from this value, so each set-up needs a fresh entry before it; a second
  // set-up alone would go on numbering where the first stopped.
  p.counter = row.first_unit;
  p.unit_num = row.unit_num;
  p.current_unit = 0;
  p.titles = page_titles(row, course_titles());
}

const std::vector<std::string>& UnitMenu::course_titles() {
  // An empty list stands for "not read yet". The built-in list has 45 titles, so falling back to
  // it also ends the reading.
  if (!course_titles_.empty()) return course_titles_;
  if (std::optional<std::vector<std::string>> titles = authored_unit_titles())
    return course_titles_ = std::move(*titles);
  return course_titles_ = menu_unit_titles();
}

void UnitMenu::set_up_page(int page_number) {
  // Other numbers are ignored before index_of sees them: page 0 would give -1, which becomes a
  // huge unsigned index.
  if (page_number < kFirstPage || page_number > kLastPage) return;
  set_up_page(kMenuPageRows[index_of(page_number)]);
}

void UnitMenu::set_up_page(const MenuPageRow& row) {
  MenuPage& p = page_of(row);

  for (int k = row.first_index; k < row.review_index; ++k) {
    const std::string name = button_name(row, k);
    if (!bound(name)) {
      // A missing button still uses up its number, so the ones after it keep theirs: with
      // first_unit 11 and the second button absent, the third shows 13.
      ++p.counter;
      continue;
    }
    if (media::Clip* title = bound(name, row.title_field)) {
      // The title goes by button index and the number by the counter, so a button without a title
      // still gets its number.
      if (k >= 0 && static_cast<std::size_t>(k) < p.titles.size()) {
        title->set_text(p.titles[static_cast<std::size_t>(k)]);
      } else {
        report("no title for button index " + std::to_string(k));
      }
    }
    if (media::Clip* number = bound(name, row.number_field)) number->set_text(std::to_string(p.counter));
    ++p.counter;
  }

  // This loop ends at unit_num, not at review_index as the one above does, so the buttons that
  // take clicks are set separately from those that get titles.
  for (int k = row.first_index; k < p.unit_num; ++k) {
    media::Clip* button = bound(button_name(row, k));
    if (!button) continue;
    // The handlers keep a reference to row, so it must be an element of kMenuPageRows and never a
    // local copy.
    wire_click(*button, per_page("open_unit", row),
               [this, &row](const media::MouseEvent& e) { on_unit_click(row, e); });
    wire_growth(*button, row);
  }

  // The old slot goes before its successor is added under the same name, so repeated set-ups leave
  // the page with one slot.
  discard_slot(p.loader);
  p.loader = add_slot(row.slot_name);
}

void UnitMenu::wire_growth(media::Clip& control, const MenuPageRow& row) {
  control.on(media::MouseEventType::RollOver, key("grow"),
             [this, &row](const media::MouseEvent& e) { on_over(row, e); });
  control.on(media::MouseEventType::RollOut, key("shrink"),
             [this, &row](const media::MouseEvent& e) { on_out(row, e); });
}

// The row decides whose record notes the control. Exit, review and songs pass page 1's row, so
// they are noted there whichever page is shown.
void UnitMenu::on_over(const MenuPageRow& row, const media::MouseEvent& e) {
  if (!e.current_target) return;
  page_of(row).clicked = e.current_target->shared_from_this();
  grow(*e.current_target, kGrownScale, kGrowSeconds);
}

void UnitMenu::on_out(const MenuPageRow& row, const media::MouseEvent& e) {
  if (!e.current_target) return;
  page_of(row).clicked = e.current_target->shared_from_this();
  grow(*e.current_target, 1, kShrinkSeconds);
}

void UnitMenu::on_unit_click(const MenuPageRow& row, const media::MouseEvent& e) {
  if (!e.current_target) return;
  MenuPage& p = page_of(row);
  std::optional<int> k = number_after(e.current_target->name(), row.prefix);
  // The upper bound includes review_index, because the page's review button may come through this
  // handler too.
  if (!k || *k < row.first_index || *k > row.review_index) {
    report("button " + e.current_target->name() + " names no unit of page " + std::to_string(row.page));
    return;
  }
  p.clicked = e.current_target->shared_from_this();
  // Indices count from 0 and units from 1, so the button with index 16 opens unit 17.
  p.current_unit = *k + 1;
  p.clicked_index = *k;

  auto slot = p.loader.lock();
  if (!slot) {
    report("page " + std::to_string(row.page) + " has no slot to open a screen in");
    return;
  }
  // Both handlers and the clicked index must be in place before the loading frame is shown, since
  // entering that frame starts the load.
  slot->on_complete(key(per_page("unit_loaded", row)), [this, &row] { on_loaded(row); });
  // A screen that can't be loaded must not leave the child on the loading frame: the page
  // comes back. The loader has already logged why.
  slot->on_failure(key(per_page("unit_failed", row)), [this, &row] {
    // A failure that arrives after the menu has left the loading frame must not pull it back to
    // this page.
    if (clip().current_frame() == row.loading_frame) return_to_page(row.page);
  });
  clip().show_frame(row.loading_frame);
}

void UnitMenu::start_page_load(const MenuPageRow& row) {
  MenuPage& p = page_of(row);
  auto slot = p.loader.lock();
  if (!slot) {
    report("page " + std::to_string(row.page) + " has no slot to load into");
    return;
  }
  // Indices below review_index are units and load the page's tab movie; review_index itself loads
  // the review movie.
  if (p.clicked_index < row.review_index) {
    slot->load(paths::unit_tab(row.page));
  } else {
    slot->load(paths::kReview);
  }
}

void UnitMenu::on_loaded(const MenuPageRow& row) {
  const MenuPage& p = page_of(row);
  auto slot = p.loader.lock();
  if (!slot) return;
  // A screen that can't be started has no way back of its own: the page comes back instead.
  auto* tab = screen_behaviour<TabScreen>(slot->content(), "mainTab_mc", "back to page " + std::to_string(row.page));
  if (!tab) {
    return_to_page(row.page);
    return;
  }
  tab->open_unit(p.current_unit, return_from(p.loader));
}

void UnitMenu::return_to_page(int page_number) {
  discard_page_slot(kFirstPage);
  clip().show_frame(page_number);
  // The frame is read back rather than assumed, so page 1's extra set-up runs only if that page is
  // really showing.
  if (clip().current_frame() == kFirstPage) set_up_page(kFirstPage);
  wire_controls();
}

MenuReturn UnitMenu::return_from(std::weak_ptr<media::LoaderSlot> holder) {
  // The returned function holds the menu weakly: a screen that keeps it does not keep the menu
  // alive, and a late call gets a message instead.
  std::weak_ptr<media::Clip> menu_clip = clip().shared_from_this();
  return [menu_clip, holder = std::move(holder)](const std::string& label, bool release_screen) -> std::string {
    // Held for the whole return: the re-entry unloads the calling screen's movie, and with it
    // this function's owner, whose release waits until the handler has returned.
    std::shared_ptr<media::Clip> held = menu_clip.lock();
    UnitMenu* menu = held ? held->behaviour_as<UnitMenu>() : nullptr;
    if (!menu) return "the menu that opened the screen is gone";
    // Without release_screen the holder is passed as null, and take_return then does not unload
    // the screen's movie.
    return menu->take_return(label, release_screen ? holder.lock() : nullptr);
  };
}

std::string UnitMenu::take_return(const std::string& label, const std::shared_ptr<media::LoaderSlot>& holder) {
  discard_page_slot(kFirstPage);
  if (holder) holder->unload_and_stop();
  if (!clip().show_label(label)) return "the menu has no frame labelled " + label;
  // Other pages were set up by their own entry during show_label; a second set-up would push their
  // numbers on.
  if (label == "F1") set_up_page(kFirstPage);
  wire_controls();
  return {};
}

void UnitMenu::wire_review() {
  const MenuPageRow& row = kMenuPageRows[0];
  if (media::Clip* review = bound(kReview)) {
    wire_click(*review, "open_reviews",
               [this](const media::MouseEvent&) { open_from_review_slot(std::string(paths::kReview)); });
    wire_growth(*review, row);
  }
  // The songs button is optional content: without it the menu offers no way to the songs.
  if (media::Clip* song = bound(kSong)) {
    wire_click(*song, "open_songs",
               [this](const media::MouseEvent&) { open_from_review_slot(std::string(paths::kSong)); });
    wire_growth(*song, row);
  }
  // Each wiring starts with an empty review slot, so whatever an earlier visit loaded there is
  // dropped.
  discard_slot(review_slot_);
  review_slot_ = add_slot("loaderreview");
}

void UnitMenu::open_from_review_slot(std::string movie) {
  auto slot = review_slot_.lock();
  if (!slot) {
    report("no review slot to open " + movie + " in");
    return;
  }
  // The movie name is kept in a member because the load starts later, when the loading frame is
  // entered.
  review_slot_movie_ = std::move(movie);
  const int shown = clip().current_frame();
  // Paging or returning to a loading frame would strand the menu, so a request made outside the
  // pages goes back to page 1.
  review_opened_from_ = shown >= kFirstPage && shown <= kLastPage ? shown : kFirstPage;
  slot->on_complete(key("reviews_loaded"), [this] { on_review_slot_loaded(); });
  slot->on_failure(key("reviews_failed"), [this] {
    if (clip().current_frame() == kReviewLoadingFrame) return_to_page(review_opened_from_);
  });
  clip().show_frame(kReviewLoadingFrame);
}

void UnitMenu::start_review_load() {
  auto slot = review_slot_.lock();
  if (!slot || review_slot_movie_.empty()) {
    report("review loading frame entered with nothing to load");
    return;
  }
  slot->load(review_slot_movie_);
}

void UnitMenu::on_review_slot_loaded() {
  auto slot = review_slot_.lock();
  if (!slot) return;
  auto* tab = screen_behaviour<TabScreen>(slot->content(), "mainTab_mc",
                                          "back to page " + std::to_string(review_opened_from_));
  if (!tab) {
    return_to_page(review_opened_from_);
    return;
  }
  // The unit number is page 1's, whichever page the button was on. Entering page 1 resets it to 0,
  // and only a unit click there changes it.
  tab->open_unit(page(kFirstPage).current_unit, return_from(review_slot_));
}

void UnitMenu::wire_exit() {
  media::Clip* exit = bound(kExit);
  if (!exit) return;
  exit->on(media::MouseEventType::Click, key("quit"), [this](const media::MouseEvent&) { platform().quit(); });
  exit->set_button_mode(true);
  wire_growth(*exit, kMenuPageRows[0]);
}

void UnitMenu::wire_paging() {
  media::Clip* next = bound(kNext);
  media::Clip* back = bound(kBack);
  if (next) next->set_button_mode(true);
  if (back) back->set_button_mode(true);
  const int shown = clip().current_frame();
  // The ends of the page range are dimmed here by the frame shown, so this must run after the page
  // is on screen.
  if (back && shown == kFirstPage) dim(*back);
  if (next && shown == kLastPage) dim(*next);
  if (next) next->on(media::MouseEventType::Click, key("next_page"), [this](const media::MouseEvent&) { next_page(); });
  if (back)
    back->on(media::MouseEventType::Click, key("previous_page"), [this](const media::MouseEvent&) { previous_page(); });
}

void UnitMenu::next_page() {
  // Sounds stop even when the check below finds no page to turn to.
  stop_all_sounds();
  const int shown = clip().current_frame();
  // Only the pages lead on; past page 5 lie the loading frames, which no paging may show.
  if (shown < kFirstPage || shown >= kLastPage) return;
  if (media::Clip* next = bound(kNext)) next->set_button_mode(true);
  if (media::Clip* back = bound(kBack)) back->set_button_mode(true);
  clip().show_frame(shown + 1);
  // The page's entry built the paging buttons afresh and bound them again.
  if (media::Clip* next = bound(kNext); next && clip().current_frame() == kLastPage) dim(*next);
  // A page reached by going forward has one before it, so back is live again.
  if (media::Clip* back = bound(kBack)) undim(*back);
}

void UnitMenu::previous_page() {
  stop_all_sounds();
  const int shown = clip().current_frame();
  if (shown <= kFirstPage || shown > kLastPage) return;
  clip().show_frame(shown - 1);
  // Entering page 1 has already dimmed back through wire_paging; its unit buttons still need this
  // call.
  if (clip().current_frame() == kFirstPage) set_up_page(kFirstPage);
  if (media::Clip* next = bound(kNext)) {
    next->set_button_mode(true);
    undim(*next);
  }
}

}  // namespace course
