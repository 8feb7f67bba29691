#include "media/tween_engine.hpp"

#include <algorithm>
#include <cmath>

#include "media/clip.hpp"
#include "media/log.hpp"

namespace media {

namespace {

double read(const Clip& c, TweenProperty p) {
  switch (p) {
    case TweenProperty::X: return c.x();
    case TweenProperty::Y: return c.y();
    case TweenProperty::ScaleX: return c.scale_x();
    case TweenProperty::ScaleY: return c.scale_y();
    case TweenProperty::Alpha: return c.alpha();
  }
  return 0;
}

void write(Clip& c, TweenProperty p, double v) {
  switch (p) {
    case TweenProperty::X: c.set_x(v); break;
    case TweenProperty::Y: c.set_y(v); break;
    case TweenProperty::ScaleX: c.set_scale_x(v); break;
    case TweenProperty::ScaleY: c.set_scale_y(v); break;
    case TweenProperty::Alpha: c.set_alpha(v); break;
  }
}

double linear_curve(double t, const EasingParams&) { return std::clamp(t, 0.0, 1.0); }

}  // namespace

void TweenEngine::add(const std::shared_ptr<Clip>& clip, TweenRequest request) {
  if (!clip) return;
  auto t = std::make_shared<Tween>();
  t->clip = clip;
  t->has_clip = true;
  for (const auto& end : request.to) {
    const TweenProperty property = end.first;
    const double to = end.second;
    // The newest tween owns the property: unfinished tweens of this clip let go of it, and one
    // left with nothing to animate ends quietly, without its completion.
    for (auto& other : tweens_) {
      if (other->dead || other->tracks.empty() || other->clip.lock() != clip) continue;
      std::erase_if(other->tracks, [&](const Track& tr) { return tr.property == property; });
      if (other->tracks.empty()) other->dead = true;
    }
    // A property named twice in one request keeps its last end value.
    std::erase_if(t->tracks, [&](const Track& tr) { return tr.property == property; });
    t->tracks.push_back({property, read(*clip, property), to});
  }
  t->seconds = std::isfinite(request.seconds) ? request.seconds : 0;
  t->easing = find_easing(request.easing);
  if (!t->easing) {
    if (log_) log_->once("unknown easing " + request.easing + ", using linear");
    t->easing = linear_curve;
  }
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& other) { return other->dead; });
  t->params = std::move(request.params);
  t->on_complete = std::move(request.on_complete);
  tweens_.push_back(std::move(t));
}

void TweenEngine::delay(double seconds, std::function<void()> fn, const std::shared_ptr<Clip>& owner) {
  auto t = std::make_shared<Tween>();
  if (owner) {
    t->clip = owner;
    t->has_clip = true;
  }
  t->seconds = std::isfinite(seconds) ? seconds : 0;
  t->easing = linear_curve;
  t->on_complete = std::move(fn);
  tweens_.push_back(std::move(t));
}

void TweenEngine::step(double dt) {
  // Completions may add, take over or kill tweens: walk a snapshot, so tweens added now start
  // on the next step, and skip any that were ended meanwhile.
  const auto snapshot = tweens_;
  for (const auto& t : snapshot) {
    if (t->dead) continue;
    std::shared_ptr<Clip> clip = t->clip.lock();
    if (t->has_clip && !clip) {
      t->dead = true;
      continue;
    }
    t->elapsed += std::max(0.0, dt);
    const bool done = t->elapsed >= t->seconds;
    if (clip) {
      double progress = done ? 1 : t->easing(t->elapsed / t->seconds, t->params);
      for (const auto& tr : t->tracks) write(*clip, tr.property, done ? tr.to : tr.from + (tr.to - tr.from) * progress);
    }
    if (!done) continue;
    t->dead = true;
    if (auto fn = std::move(t->on_complete)) fn();
  }
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->dead; });
}

std::pair<double, double> TweenEngine::end_scale(const Clip& clip) const {
  std::optional<double> x, y;
  for (const auto& t : tweens_) {
    if (x && y) break;
    if (t->dead || t->tracks.empty() || t->clip.lock().get() != &clip) continue;
    // The first tween that moves an axis names its end, as each tween's first track of it does.
    std::optional<double> tween_x, tween_y;
    for (const auto& tr : t->tracks) {
      if (tr.property == TweenProperty::ScaleX && !tween_x) tween_x = tr.to;
      if (tr.property == TweenProperty::ScaleY && !tween_y) tween_y = tr.to;
    }
    if (!x) x = tween_x;
    if (!y) y = tween_y;
  }
  return {x.value_or(clip.scale_x()), y.value_or(clip.scale_y())};
}

void TweenEngine::kill_subtree(const Clip& root) {
  for (auto& t : tweens_) {
    if (!t->has_clip) continue;
    auto clip = t->clip.lock();
    if (!clip || clip.get() == &root || root.is_ancestor_of(clip.get())) t->dead = true;
  }
  // A step under way walks its own snapshot, so dropping entries here is safe even then.
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->dead; });
}

}  // namespace media
