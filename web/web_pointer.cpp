#include "web/web_pointer.hpp"

#include "media/silent_pointer.hpp"

namespace media::web {

bool WebPointer::owns(const PointerSample& sample) const {
  return owner_ && owner_->id == sample.id && owner_->kind == sample.kind;
}

bool WebPointer::takes_over(const PointerSample& sample) const {
  // The pointer that holds presses again: it lifted unseen.
  if (owns(sample)) return true;
  // A second finger beside one held still is ignored, until the held one has said nothing for
  // so long that its lift must have been lost. Another kind is another hand: it waits.
  return sample.kind == owner_->kind && media::silent_too_long(owner_->heard_ms, sample.time_ms);
}

bool WebPointer::down(const PointerSample& sample) {
  // Only the main button presses; the others do nothing.
  if (sample.button != 0) return false;
  if (owner_ && takes_over(sample)) let_go();
  // Every pointer but the owner does nothing meanwhile.
  if (owner_) return false;
  const Point p = geometry_.to_stage(sample.output);
  // A press on the bars around the stage is no press on the course.
  if (!geometry_.on_stage(p)) return false;
  owner_ = Owner{sample.id, sample.kind, sample.time_ms};
  sink_.move(p);
  sink_.press(p);
  return true;
}

void WebPointer::move(const PointerSample& sample) {
  if (owner_) {
    if (!owns(sample)) return;
    owner_->heard_ms = sample.time_ms;
    sink_.move(geometry_.to_stage(sample.output));
    return;
  }
  // Without a press only the mouse hovers: a finger or a pen over the screen points at nothing.
  if (sample.kind == PointerKind::Mouse) sink_.move(geometry_.to_stage(sample.output));
}

void WebPointer::up(const PointerSample& sample) {
  if (!owns(sample)) return;
  const Point p = geometry_.to_stage(sample.output);
  const PointerKind kind = owner_->kind;
  owner_.reset();
  sink_.move(p);
  sink_.release(p);
  if (kind != PointerKind::Mouse) sink_.move(kNowhere);
}

void WebPointer::let_go() {
  owner_.reset();
  // The release lands on no clip: a press there never becomes a click, and a drag's own
  // release handler takes its item back as from any drop beside a target.
  sink_.move(kNowhere);
  sink_.release(kNowhere);
}

void WebPointer::cancel(int id) {
  if (owner_ && owner_->id == id) let_go();
}

void WebPointer::cancel_all() {
  if (owner_) let_go();
}

}  // namespace media::web
