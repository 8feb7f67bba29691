#include "media/clip.hpp"

#include <algorithm>
#include <cmath>

#include "media/behaviour.hpp"
#include "media/movie.hpp"
#include "media/sound.hpp"
#include "media/stage.hpp"
#include "media/symbol.hpp"

namespace media {

Clip::Clip(Stage& stage, std::shared_ptr<const Movie> movie, const Symbol* symbol)
    : stage_(&stage), movie_(std::move(movie)), symbol_(symbol) {}

Clip::~Clip() {
  // The behaviour may still look at its clip while it goes, so it goes first.
  behaviour_.reset();
  for (auto& child : children_) child->parent_ = nullptr;
}

void Clip::set_name(std::string name) { name_ = std::move(name); }

std::string Clip::path() const {
  std::string out = name_.empty() ? std::string("(unnamed)") : name_;
  for (const Clip* p = parent_; p; p = p->parent_) {
    if (!p->parent_) break;  // the stage's own root has no name worth showing
    out = (p->name_.empty() ? std::string("(unnamed)") : p->name_) + "/" + out;
  }
  return out;
}

void Clip::changed() { stage_->mark_changed(); }

// ---- tree ----------------------------------------------------------------------------------

Clip* Clip::child(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Clip::Ptr Clip::child_ptr(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

int Clip::index_of(const Clip* c) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == c) return static_cast<int>(i);
  return -1;
}

namespace {
// Takes a child out of its parent's list without releasing it: the caller keeps it.
void detach(const Clip::Ptr& child, std::vector<Clip::Ptr>& siblings) {
  auto it = std::find(siblings.begin(), siblings.end(), child);
  if (it != siblings.end()) siblings.erase(it);
}
}  // namespace

void Clip::add_child(const Ptr& c) { insert_child_at(c, children_.size()); }

void Clip::insert_child_at(const Ptr& c, std::size_t index) {
  if (!c || c.get() == this || c->is_ancestor_of(this)) return;
  if (c->parent_) detach(c, c->parent_->children_);
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), c);
  c->parent_ = this;
  changed();
}

void Clip::remove_child(Clip* c) {
  if (!c) return;
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() != c) continue;
    Ptr held = *it;
    children_.erase(it);
    held->parent_ = nullptr;
    stage_->retire(std::move(held));
    changed();
    return;
  }
}

bool Clip::is_ancestor_of(const Clip* other) const {
  for (const Clip* p = other ? other->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

// ---- timeline ------------------------------------------------------------------------------

int Clip::total_frames() const { return symbol_ ? std::max(1, symbol_->frame_count) : 1; }

namespace {
// The value of one keyed property at a frame: linear between the keys that carry it, the
// placement's own value before the first key.
double keyed_value(const Placement& p, int frame, double base, std::optional<double> Keyframe::*field) {
  int prev_frame = p.first;
  double prev = base;
  for (const auto& k : p.keys) {
    if (!(k.*field)) continue;
    double v = *(k.*field);
    if (k.frame == frame) return v;
    if (k.frame > frame) {
      if (k.frame == prev_frame) return v;
      double t = static_cast<double>(frame - prev_frame) / static_cast<double>(k.frame - prev_frame);
      return prev + (v - prev) * t;
    }
    prev_frame = k.frame;
    prev = v;
  }
  return prev;
}
}  // namespace

void Clip::apply_keys(const Placement& p, int frame) {
  if (p.keys.empty()) return;
  set_x(keyed_value(p, frame, p.x, &Keyframe::x));
  set_y(keyed_value(p, frame, p.y, &Keyframe::y));
  set_scale_x(keyed_value(p, frame, p.scale_x, &Keyframe::scale_x));
  set_scale_y(keyed_value(p, frame, p.scale_y, &Keyframe::scale_y));
  set_alpha(keyed_value(p, frame, p.alpha, &Keyframe::alpha));
}

void Clip::build_frame(int frame) {
  frame_ = frame;
  changed();
  if (!symbol_) return;
  const auto& placements = symbol_->placements;
  auto mine = [&](const Placement* p) {
    return p && !placements.empty() && p >= &placements.front() && p <= &placements.back();
  };

  // Placements that end here go, in one pass over the children.
  std::vector<Ptr> ending;
  std::erase_if(children_, [&](const Ptr& c) {
    if (!mine(c->placement_) || c->placement_->spans(frame)) return false;
    ending.push_back(c);
    return true;
  });
  for (auto& c : ending) {
    c->parent_ = nullptr;
    stage_->retire(std::move(c));
  }
  if (!ending.empty()) changed();

  // The timeline's children that continue, by their placement's place in the symbol.
  std::vector<Clip*> continuing(placements.size(), nullptr);
  for (const auto& c : children_)
    if (mine(c->placement_)) continuing[static_cast<std::size_t>(c->placement_ - &placements.front())] = c.get();
  // Where the next new placement goes: just above the highest placement of lower index, so
  // children added by code stay above the timeline's own. Placements are walked in index order
  // and the timeline keeps its children in that order, so the place only moves up; the walk
  // looks for each child from there, and searches the whole list only when code has moved one.
  std::size_t above = 0;
  auto position_of = [&](const Clip* c) {
    for (std::size_t i = above; i < children_.size(); ++i)
      if (children_[i].get() == c) return i;
    for (std::size_t i = 0; i < std::min(above, children_.size()); ++i)
      if (children_[i].get() == c) return i;
    return children_.size();
  };
  for (std::size_t k = 0; k < placements.size(); ++k) {
    const Placement& p = placements[k];
    if (!p.spans(frame)) continue;
    if (Clip* existing = continuing[k]; existing && existing->parent_ == this && existing->placement_ == &p) {
      existing->apply_keys(p, frame);
      const std::size_t i = position_of(existing);
      if (i < children_.size()) above = std::max(above, i + 1);
      continue;
    }
    Ptr c;
    if (!p.symbol.empty()) {
      const Symbol* s = movie_ ? movie_->symbol(p.symbol) : nullptr;
      if (!s) continue;  // the reader has said so already
      c = stage_->make_clip(movie_, *s);
    } else {
      c = std::make_shared<Clip>(*stage_, movie_, nullptr);
      c->set_graphic(p.graphic);
    }
    c->name_ = p.name;
    c->placement_ = &p;
    c->x_ = p.x;
    c->y_ = p.y;
    c->scale_x_ = p.scale_x;
    c->scale_y_ = p.scale_y;
    c->alpha_ = p.alpha;
    c->visible_ = p.visible;
    c->apply_keys(p, frame);
    insert_child_at(c, std::min(above, children_.size()));
    if (!p.symbol.empty()) stage_->start(*c);
    // The new child's own entries may have changed its parent's children: find it again then.
    if (above < children_.size() && children_[above] == c)
      ++above;
    else if (const std::size_t i = position_of(c.get()); i < children_.size())
      above = i + 1;
  }
}

void Clip::enter(int frame) {
  build_frame(frame);
  if (symbol_) {
    if (symbol_->stops.count(frame)) playing_ = false;
    if (movie_)
      for (const auto& s : symbol_->sounds)
        // An empty path lay outside the package: the reader has said so, nothing more is said.
        // A sound the load refused was logged then: it stays silent here.
        if (s.frame == frame && !s.path.empty()) {
          auto bytes = movie_->asset_bytes.find(s.path);
          if (bytes != movie_->asset_bytes.end())
            stage_->sound().play(s.path, movie_->id, true, bytes->second);
          else if (!movie_->assets_read)
            stage_->sound().play(s.path, movie_->id, true, nullptr);
        }
  }
  // The entry runs last, so it may stop, move or restart the clip.
  if (behaviour_) behaviour_->enter_frame(frame);
}

void Clip::show_frame(int frame) {
  playing_ = false;
  enter(std::clamp(frame, 1, total_frames()));
}

bool Clip::show_label(std::string_view label) {
  int f = symbol_ ? symbol_->frame_of(label) : 0;
  if (f <= 0) return false;
  show_frame(f);
  return true;
}

void Clip::play_from(int frame) {
  playing_ = true;
  enter(std::clamp(frame, 1, total_frames()));
}

void Clip::advance_frame() {
  if (!playing_) return;
  int total = total_frames();
  if (total <= 1) return;
  int next = frame_ + 1;
  if (next > total) {
    if (symbol_ && !symbol_->loop) {
      playing_ = false;
      return;
    }
    next = 1;
  }
  enter(next);
}

// ---- properties --------------------------------------------------------------------------------

void Clip::set_x(double v) {
  if (v != x_) x_ = v, changed();
}
void Clip::set_y(double v) {
  if (v != y_) y_ = v, changed();
}
void Clip::set_scale_x(double v) {
  if (v != scale_x_) scale_x_ = v, changed();
}
void Clip::set_scale_y(double v) {
  if (v != scale_y_) scale_y_ = v, changed();
}
void Clip::set_alpha(double v) {
  if (v != alpha_) alpha_ = v, changed();
}
void Clip::set_visible(bool v) {
  if (v != visible_) visible_ = v, changed();
}
void Clip::set_brightness(double v) {
  v = std::clamp(v, -1.0, 1.0);
  if (v != brightness_) brightness_ = v, changed();
}
// What takes the mouse changes with these, so they count as changes of the display too.
void Clip::set_mouse_enabled(bool on) {
  if (on != mouse_enabled_) mouse_enabled_ = on, changed();
}
void Clip::set_mouse_children(bool on) {
  if (on != mouse_children_) mouse_children_ = on, changed();
}
void Clip::set_button_mode(bool on) {
  if (on != button_mode_) button_mode_ = on, changed();
}

double Clip::width() const {
  Rect b = content_bounds();
  return b.empty() ? 0 : b.width * std::abs(scale_x_);
}
double Clip::height() const {
  Rect b = content_bounds();
  return b.empty() ? 0 : b.height * std::abs(scale_y_);
}
void Clip::set_width(double w) {
  Rect b = content_bounds();
  if (!b.empty() && b.width > 0) set_scale_x(w / b.width);
}
void Clip::set_height(double h) {
  Rect b = content_bounds();
  if (!b.empty() && b.height > 0) set_scale_y(h / b.height);
}

// ---- mouse -----------------------------------------------------------------------------------

void Clip::on(MouseEventType type, const HandlerKey& key, MouseHandler handler) {
  handlers_[type].add(key, std::move(handler));
}

void Clip::off(MouseEventType type, const HandlerKey& key) {
  if (auto it = handlers_.find(type); it != handlers_.end()) it->second.remove(key);
}

bool Clip::has_handler(MouseEventType type, const HandlerKey& key) const {
  auto it = handlers_.find(type);
  return it != handlers_.end() && it->second.has(key);
}

std::size_t Clip::handler_count(MouseEventType type) const {
  auto it = handlers_.find(type);
  return it == handlers_.end() ? 0 : it->second.size();
}

void Clip::dispatch(MouseEvent event) {
  auto it = handlers_.find(event.type);
  if (it == handlers_.end()) return;
  event.current_target = this;
  // A list stays in the map once made, so it outlives the walk.
  it->second.run([&event](MouseHandler& handler) { handler(event); });
}

// ---- frame callbacks ---------------------------------------------------------------------------

void Clip::add_frame_callback(const HandlerKey& key, FrameCallback fn) { frame_callbacks_.add(key, std::move(fn)); }

void Clip::remove_frame_callback(const HandlerKey& key) { frame_callbacks_.remove(key); }

bool Clip::has_frame_callback(const HandlerKey& key) const { return frame_callbacks_.has(key); }

void Clip::run_frame_callbacks() {
  frame_callbacks_.run([](FrameCallback& callback) { callback(); });
}

// ---- content -----------------------------------------------------------------------------------

void Clip::set_graphic(std::shared_ptr<const Graphic> g) {
  graphic_ = std::move(g);
  if (graphic_)
    if (const auto* t = std::get_if<TextGraphic>(graphic_.get())) text_ = t->text;
  changed();
}

void Clip::set_text(std::string text) {
  if (text != text_) text_ = std::move(text), changed();
}

Drawing& Clip::drawing() {
  if (!drawing_) drawing_ = std::make_unique<Drawing>();
  // Code draws through the reference it gets; assume the drawing changes.
  changed();
  return *drawing_;
}

// ---- geometry ------------------------------------------------------------------------------------

Transform Clip::stage_transform() const {
  Transform t = local_transform();
  for (const Clip* p = parent_; p; p = p->parent_) t = p->local_transform().then_inner(t);
  return t;
}

Rect Clip::content_bounds() const {
  Rect r;
  if (graphic_) r = r.united(graphic_bounds(*graphic_));
  if (drawing_) r = r.united(drawing_->bounds());
  for (const auto& c : children_)
    if (c->visible_) r = r.united(c->local_transform().apply(c->content_bounds()));
  return r;
}

Rect Clip::stage_bounds() const {
  Transform t = stage_transform();
  return t.apply(content_bounds());
}

bool Clip::hit_test(const Clip& other) const { return stage_bounds().overlaps(other.stage_bounds()); }

bool Clip::contains_local(Point p) const {
  if (graphic_ && graphic_contains(*graphic_, p)) return true;
  for (const auto& child : children_)
    if (child->visible_ && child->contains_local(child->local_transform().invert(p))) return true;
  return false;
}

bool Clip::hit_point(Point stage_point) const {
  for (const Clip* p = this; p; p = p->parent_)
    if (!p->visible_) return false;
  return contains_local(stage_to_local(stage_point));
}

// ---- behaviour --------------------------------------------------------------------------------

void Clip::set_behaviour(std::unique_ptr<Behaviour> b) {
  behaviour_ = std::move(b);
  if (behaviour_) behaviour_->clip_ = this;
}

void Clip::stop_everything() {
  playing_ = false;
  frame_callbacks_.clear();
  for (const auto& c : children_) c->stop_everything();
}

}  // namespace media
