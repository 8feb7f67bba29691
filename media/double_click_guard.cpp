#include "media/double_click_guard.hpp"

#include <cmath>

#include "media/clip.hpp"
#include "media/loader_slot.hpp"

namespace media {

namespace {
bool shown_on(const Clip& clip, const Clip& stage_root) {
  const Clip* top = &clip;
  while (top->parent()) top = top->parent();
  return top == &stage_root;
}
}  // namespace

Clip* DoubleClickGuard::screen_of(Clip* clip) {
  for (Clip* c = clip; c; c = c->parent()) {
    Clip* up = c->parent();
    // The launcher's root hangs from the top of the tree; every later screen from a slot.
    if (!up || !up->parent() || dynamic_cast<LoaderSlot*>(up)) return c;
  }
  return nullptr;
}

bool DoubleClickGuard::waiting(double now) const {
  // Until its release a press may yet change the screen.
  return last_ && (!last_->ended || last_->changed_screen) && now - last_->time < kInterval;
}

bool DoubleClickGuard::drops(Point point, double now, Clip* target) {
  Clip* screen = screen_of(target);
  // A press on nothing does nothing: there is nothing to drop, and it changes no screen.
  if (!screen) return false;
  if (last_ && last_->changed_screen && waiting(now) && std::hypot(point.x - last_->point.x, point.y - last_->point.y) <= kReach &&
      last_->screen.lock().get() != screen) {
    // Still the same double click: a third press soon after is dropped as well.
    last_->time = now;
    last_->point = point;
    return true;
  }
  last_ = Press{point, now, screen->weak_from_this()};
  return false;
}

void DoubleClickGuard::gesture_ended(bool loaded, const Clip& stage_root) {
  if (!last_ || last_->ended) return;
  last_->ended = true;
  auto screen = last_->screen.lock();
  last_->changed_screen = loaded || !screen || !shown_on(*screen, stage_root);
}

}  // namespace media
