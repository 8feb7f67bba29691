/*
 * Runs one display tree of clips, from building them out of library symbols to sending them loads,
 * mouse events and frames. A load is known by its ticket: start_load() files the slot under it,
 * and deliver_loads() finds the slot again if it still lives. Pointer calls find the target under
 * a point, send events up its chain of ancestors, and work out hover again after the handlers,
 * which may change the tree. Clips given to retire() are kept alive while mouse handlers run and
 * are destroyed at the end of the outermost call.
 */
#include "media/stage.hpp"

#include <algorithm>
#include <utility>

#include "media/behaviour.hpp"
#include "media/class_registry.hpp"
#include "media/clip_place.hpp"
#include "media/loader_slot.hpp"
#include "media/log.hpp"
#include "media/movie_source.hpp"
#include "media/package_rules.hpp"
#include "media/sound.hpp"

namespace media {

Stage::Stage(StageServices services) : services_(std::move(services)), tweens_(&services_.log) {
  root_ = std::make_shared<Clip>(*this, nullptr, nullptr);
  root_->set_name("stage");
}

// The clips go in the body, while the other members still exist: each was built with a reference
// to this stage, and members declared after root_ would otherwise be destroyed before it.
Stage::~Stage() {
  // Clips may hold loader slots whose loads are still under way; forget them first.
  for (auto& [ticket, slot] : loads_) services_.movies.cancel(ticket);
  loads_.clear();
  retired_.clear();
  root_.reset();
}

// ---- building clips ------------------------------------------------------------------------

std::shared_ptr<Clip> Stage::make_clip(const std::shared_ptr<const Movie>& movie, const Symbol& symbol) {
  auto clip = std::make_shared<Clip>(*this, movie, &symbol);
  if (!symbol.class_name.empty()) {
    auto behaviour = services_.classes.create(symbol.class_name);
    if (behaviour)
      clip->set_behaviour(std::move(behaviour));
    else
      log().once((movie ? movie->path : std::string("?")) + ": symbol " + symbol.name + ": unknown class " +
                 symbol.class_name + ", shown without behaviour");
  }
  return clip;
}

void Stage::start(Clip& clip) {
  if (clip.symbol() && clip.symbol()->autoplay)
    clip.play_from(1);
  else
    clip.show_frame(1);
}

std::shared_ptr<Clip> Stage::instantiate(const std::shared_ptr<const Movie>& movie, std::string_view symbol) {
  const Symbol* s = movie ? movie->symbol(symbol) : nullptr;
  if (!s) {
    log().once((movie ? movie->path : std::string("?")) + ": no library symbol " + std::string(symbol));
    return nullptr;
  }
  auto clip = make_clip(movie, *s);
  // Frame 1 is shown before the caller can give the clip a parent. Where the parent must come
  // first, make_clip() and start() are called apart, as show_root_movie() does.
  start(*clip);
  return clip;
}

std::shared_ptr<Clip> Stage::create_clip() { return std::make_shared<Clip>(*this, nullptr, nullptr); }

std::shared_ptr<LoaderSlot> Stage::create_loader_slot(std::string base_folder) {
  return std::make_shared<LoaderSlot>(*this, std::move(base_folder));
}

std::shared_ptr<Clip> Stage::show_root_movie(const std::shared_ptr<const Movie>& movie) {
  const Symbol* s = movie ? movie->symbol(movie->root) : nullptr;
  if (!s) return nullptr;
  if (movie->stage) settings_ = *movie->stage;
  auto clip = make_clip(movie, *s);
  clip->set_name("root");
  root_->add_child(clip);
  start(*clip);
  return clip;
}

// ---- sounds ------------------------------------------------------------------------------------

Channel Stage::play_sound(const Clip& asker, std::string_view relative) {
  // A clip made by code has no movie: its path is resolved against an empty folder and its sound
  // is played for movie 0.
  std::string folder = asker.movie() ? asker.movie()->folder() : std::string();
  auto file = ContentPackage::resolve(folder, relative);
  if (!file) {
    log().once(clip_place(asker) + ": sound " + std::string(relative) + " " + unresolvable_reason(folder, relative));
    return {};
  }
  const Movie* movie = asker.movie().get();
  SoundBytes bytes;
  if (movie)
    if (auto it = movie->asset_bytes.find(*file); it != movie->asset_bytes.end()) bytes = it->second;
  // The backend says why a sound can't play: one problem, one line.
  return Channel(&sound(), sound().play(*file, movie ? movie->id : 0, false, std::move(bytes)));
}

void Stage::stop_all_sounds() { sound().stop_all(); }

// ---- loading ---------------------------------------------------------------------------------

std::uint64_t Stage::start_load(LoaderSlot& slot, std::string_view base_folder, std::string_view movie_path) {
  auto resolved = ContentPackage::resolve(base_folder, movie_path);
  // Counting up first makes 1 the first ticket, which leaves 0 to mean no load in cancel_load().
  std::uint64_t ticket = ++next_ticket_;
  ++loads_started_;
  // Held weakly: a load under way does not keep its slot alive. shared_from_this() needs a slot
  // owned by a shared pointer, as create_loader_slot() makes it.
  loads_[ticket] = std::static_pointer_cast<LoaderSlot>(slot.shared_from_this());
  if (!resolved) {
    log().line("movie " + std::string(movie_path) + " " + unresolvable_reason(base_folder, movie_path) + "; not loaded");
    // The slot hears of it on the next delivery, as of any movie that can't be read, so the
    // screen that asked is not left waiting.
    refused_.push_back(ticket);
    return ticket;
  }
  services_.movies.start(ticket, *resolved);
  return ticket;
}

void Stage::cancel_load(std::uint64_t ticket) {
  if (!ticket) return;
  loads_.erase(ticket);
  services_.movies.cancel(ticket);
}

// refused_ is emptied before any slot is told, so a path refused from inside a failure handler
// waits for the next call and does not change the list being walked.
void Stage::deliver_loads() {
  // Paths refused at the start fail here, a step later, as a broken movie would.
  for (std::uint64_t ticket : std::exchange(refused_, {})) {
    auto it = loads_.find(ticket);
    if (it == loads_.end()) continue;  // cancelled meanwhile
    auto slot = it->second.lock();
    loads_.erase(it);
    if (slot) slot->deliver_failure(ticket, "the movie's path lies outside the package");
  }
  // One frame's worth: the source hands out at most one progress per load and, where a slot
  // shows the progress, completion on a frame after the last progress (LoadEventQueue).
  auto events = services_.movies.take_events(LoaderSlot::listened_in(loads_));
  for (auto& e : events) {
    // Looked up anew for each event, since the handler of an earlier one may have cancelled this
    // load.
    auto it = loads_.find(e.ticket);
    if (it == loads_.end()) continue;
    auto slot = it->second.lock();
    if (!slot) {
      loads_.erase(it);
      continue;
    }
    switch (e.kind) {
      case LoadEvent::Kind::Progress:
        slot->deliver_progress(e.ticket, e.loaded, e.total);
        break;
      case LoadEvent::Kind::Complete:
        // The ticket is spent, so its entry goes before the slot hears; the slot may start its
        // next load from inside the call, and the local shared pointer keeps it alive meanwhile.
        loads_.erase(e.ticket);
        // A movie loaded again (a unit tab opened twice) has the same problems: each is said in
        // full once, and again (with a count) once per screen loaded after.
        log().next_screen();
        for (const auto& w : e.warnings) log().again(w);
        slot->deliver_complete(e.ticket, e.movie);
        break;
      case LoadEvent::Kind::Failed:
        loads_.erase(e.ticket);
        log().again("movie not loaded: " + e.error);
        slot->deliver_failure(e.ticket, e.error);
        break;
    }
  }
  // Inside a mouse dispatch the clips stay: the pointer call that began it still uses them and
  // releases them at its end.
  if (dispatch_depth_ == 0) release_retired();
}

// ---- mouse ---------------------------------------------------------------------------------------

Clip* Stage::find_target(Clip& c, Point local) const {
  // `local` is in the coordinates of `c`. A hidden or mouse-disabled clip shuts out its whole
  // subtree; one with mouse_children off answers as a single target. Otherwise the last child is
  // asked first and the clip's own graphic after all children, so a container without a graphic
  // lets the point through to what lies beneath.
  if (!c.visible() || !c.mouse_enabled()) return nullptr;
  if (!c.mouse_children()) return c.contains_local(local) ? &c : nullptr;
  const auto& kids = c.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Clip& child = **it;
    if (Clip* t = find_target(child, child.local_transform().invert(local))) return t;
  }
  if (c.graphic() && graphic_contains(*c.graphic(), local)) return &c;
  return nullptr;
}

Clip* Stage::target_at(Point p) const { return find_target(*root_, root_->local_transform().invert(p)); }

Clip* Stage::hover_target(Point p) {
  // The same point on an unchanged display has the same target: a click searches once.
  if (auto t = hover_.target.lock(); t && p.x == hover_.point.x && p.y == hover_.point.y && hover_.revision == revision_)
    return t.get();
  // Also reached when nothing was under the point last time, since an empty cached target looks
  // like one that died. The cache is right only while display changes call mark_changed().
  Clip* t = target_at(p);
  hover_ = {p, revision_, t ? t->weak_from_this() : std::weak_ptr<Clip>()};
  return t;
}

bool Stage::hand_cursor() const {
  for (const auto& w : hovered_)
    if (auto c = w.lock(); c && c->button_mode()) return true;
  return false;
}

namespace {
// The target and its ancestors, held alive for the length of a dispatch.
std::vector<std::shared_ptr<Clip>> chain_of(Clip* target) {
  std::vector<std::shared_ptr<Clip>> chain;
  for (Clip* c = target; c; c = c->parent()) chain.push_back(c->shared_from_this());
  return chain;
}
}  // namespace

void Stage::dispatch_bubbling(MouseEventType type, Clip* target, Point p) {
  if (!target) return;
  // Taken before the first handler runs, target first and root last, so each ancestor hears the
  // event even if a handler takes the target off the tree. The callers raise dispatch_depth_.
  auto chain = chain_of(target);
  MouseEvent e{type, target, nullptr, p};
  for (const auto& c : chain) c->dispatch(e);
}

void Stage::update_hover(Point p) {
  // Only the difference between the two chains is told. Going from child B of A to its sibling C
  // sends RollOut to B and RollOver to C, and nothing to A. RollOut runs from the inside out,
  // RollOver from the outside in.
  auto now = chain_of(hover_target(p));
  std::vector<std::shared_ptr<Clip>> before;
  for (const auto& w : hovered_)
    if (auto c = w.lock()) before.push_back(c);
  auto contains = [](const std::vector<std::shared_ptr<Clip>>& v, const std::shared_ptr<Clip>& c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  };
  bool cursor_before = hand_cursor();
  // Replaced before the handlers run, so a pointer call made from one of them compares with the
  // new chain.
  hovered_.clear();
  for (const auto& c : now) hovered_.push_back(c);
  ++dispatch_depth_;
  for (const auto& c : before)
    if (!contains(now, c)) c->dispatch(MouseEvent{MouseEventType::RollOut, c.get(), nullptr, p});
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (!contains(before, *it)) (*it)->dispatch(MouseEvent{MouseEventType::RollOver, it->get(), nullptr, p});
  --dispatch_depth_;
  if (hand_cursor() != cursor_before) mark_changed();
}

void Stage::pointer_move(Point p) {
  pointer_ = p;
  // The clip moves before hover is worked out, so the target is sought with it in its new place.
  if (auto d = drag_clip_.lock()) {
    Point local = d->parent() ? d->parent()->stage_to_local(p) : p;
    d->set_position(local.x - drag_offset_.x, local.y - drag_offset_.y);
  }
  update_hover(p);
  if (dispatch_depth_ == 0) release_retired();
}

void Stage::pointer_down(Point p) {
  pointer_move(p);
  Clip* target = hover_target(p);
  press_dropped_ = double_click_.drops(p, clock_, target);
  if (press_dropped_) {
    pressed_.reset();
    log().line("a double click's second press on " + target->path() + " is dropped: its first press changed the screen");
    return;
  }
  pressed_ = target ? target->weak_from_this() : std::weak_ptr<Clip>();
  // Noted before the handlers run, so a load begun by a Press, Release or Click handler shows as a
  // difference in pointer_up().
  loads_at_press_ = loads_started_;
  ++dispatch_depth_;
  dispatch_bubbling(MouseEventType::Press, target, p);
  --dispatch_depth_;
  update_hover(p);
  if (dispatch_depth_ == 0) release_retired();
}

void Stage::pointer_up(Point p) {
  pointer_move(p);
  if (std::exchange(press_dropped_, false)) return;
  Clip* target = hover_target(p);
  // Keeps the target alive through the release handlers, since the click comes after them.
  auto held = target ? target->shared_from_this() : nullptr;
  bool same = held && pressed_.lock() == held;
  pressed_.reset();
  ++dispatch_depth_;
  dispatch_bubbling(MouseEventType::Release, target, p);
  // The stage hears every release last, wherever it happened.
  auto listeners = release_listeners_;
  // Walks a copy, since a listener may add or remove listeners. The copy shares the functions, so
  // one that takes itself off is not destroyed while it runs.
  for (const auto& l : listeners) {
    auto owner = l.owner.lock();
    if (!owner) continue;
    // A listener removed by an earlier one in this walk is skipped. Comparing functions and not
    // keys also skips one removed and added again under the same key: that is a new listener, for
    // the next release.
    bool attached = std::any_of(release_listeners_.begin(), release_listeners_.end(),
                                [&](const ReleaseListener& x) { return x.fn == l.fn; });
    if (attached) (*l.fn)(MouseEvent{MouseEventType::Release, held.get(), nullptr, p});
  }
  if (same) dispatch_bubbling(MouseEventType::Click, held.get(), p);
  --dispatch_depth_;
  std::erase_if(release_listeners_, [](const ReleaseListener& l) { return l.owner.expired(); });
  double_click_.gesture_ended(loads_started_ != loads_at_press_, *root_);
  update_hover(p);
  if (dispatch_depth_ == 0) release_retired();
}

void Stage::on_release(Clip& owner, const HandlerKey& key, std::function<void(const MouseEvent&)> fn) {
  // The first listener of a key stays; a second one under the same key is dropped, whoever owns
  // it.
  for (const auto& l : release_listeners_)
    if (l.key == key) return;
  release_listeners_.push_back(
      {owner.weak_from_this(), key, std::make_shared<std::function<void(const MouseEvent&)>>(std::move(fn))});
}

void Stage::off_release(const HandlerKey& key) {
  std::erase_if(release_listeners_, [&](const ReleaseListener& l) { return l.key == key; });
}

void Stage::start_drag(Clip& clip) {
  // With the pointer at x = 50 and the clip at x = 40 in its parent, the offset is 10; when the
  // pointer reaches 80, pointer_move() puts the clip at 70.
  drag_clip_ = clip.weak_from_this();
  Point local = clip.parent() ? clip.parent()->stage_to_local(pointer_) : pointer_;
  drag_offset_ = {local.x - clip.x(), local.y - clip.y()};
}

void Stage::stop_drag() { drag_clip_.reset(); }

Clip* Stage::dragged() const { return drag_clip_.lock().get(); }

// ---- time ------------------------------------------------------------------------------------------

void Stage::tick_clip(const std::shared_ptr<Clip>& clip) {
  clip->advance_frame();
  // A copy, since a child's tick may change the list; the parent check leaves out children taken
  // away meanwhile.
  auto kids = clip->children();
  for (const auto& c : kids)
    if (c->parent() == clip.get()) tick_clip(c);
}

namespace {
// A walk of its own, after the clips have advanced and the tweens have stepped, so no callback
// runs on a half-advanced tree.
void run_callbacks(const std::shared_ptr<Clip>& clip) {
  clip->run_frame_callbacks();
  auto kids = clip->children();
  for (const auto& c : kids)
    if (c->parent() == clip.get()) run_callbacks(c);
}

// Whether a clip in the tree plays or runs a frame callback, in one walk.
bool anything_moves(const Clip& c) {
  // A playing clip with a single frame has nowhere to go, so it does not keep the loop awake.
  if ((c.playing() && c.total_frames() > 1) || c.has_any_frame_callback()) return true;
  for (const auto& k : c.children())
    if (anything_moves(*k)) return true;
  return false;
}
}  // namespace

void Stage::tick(double dt) {
  clock_ += dt;
  deliver_loads();
  tick_clip(root_);
  tweens_.step(dt);
  run_callbacks(root_);
  sound().update();
  // Clips may have moved under a resting pointer, so hover is worked out again after everything
  // else in the frame.
  update_hover(pointer_);
  release_retired();
}

bool Stage::animating() const {
  if (double_click_.waiting(clock_)) return true;
  // A refused load is not passed to the source, so its entry in loads_ is what keeps the loop
  // awake until the failure is delivered.
  if (tweens_.active() || !loads_.empty() || services_.movies.busy()) return true;
  if (!drag_clip_.expired()) return true;
  return anything_moves(*root_);
}

void Stage::retire(std::shared_ptr<Clip> clip) {
  if (clip) retired_.push_back(std::move(clip));
}

void Stage::release_retired() {
  // Releasing a clip may release others (and retire more): repeat until none is left.
  while (!retired_.empty()) {
    // Moved out first, so a clip that retires others while it is destroyed adds them to an empty
    // list and not to the one being cleared.
    auto batch = std::move(retired_);
    retired_.clear();
    batch.clear();
  }
}

}  // namespace media
