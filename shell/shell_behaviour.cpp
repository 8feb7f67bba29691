#include "shell/shell_behaviour.hpp"

#include <charconv>

#include "media/clip_place.hpp"
#include "media/stage.hpp"
#include "media/tween_engine.hpp"

namespace course {

media::Clip* ShellBehaviour::required_child(media::Clip& parent, std::string_view name) const {
  media::Clip* found = parent.child(name);
  if (!found) log_once(media::clip_place(parent) + ": has no child " + std::string(name));
  return found;
}

void ShellBehaviour::report_about(const media::Clip& where, std::string_view what) const {
  log_once(media::clip_place(where) + ": " + std::string(what));
}

void ShellBehaviour::wire_click(media::Clip& button, const std::string& op, media::MouseHandler fn) const {
  button.on(media::MouseEventType::Click, key(op), std::move(fn));
  button.set_mouse_children(false);
  button.set_button_mode(true);
}

void ShellBehaviour::grow(media::Clip& control, double scale, double seconds) const {
  media::TweenSpec tween;
  tween.to = {{media::TweenProperty::ScaleX, scale}, {media::TweenProperty::ScaleY, scale}};
  tween.seconds = seconds;
  tween.easing = "easeoutelastic";
  stage().tweens().add(control.shared_from_this(), std::move(tween));
}

void ShellBehaviour::discard_slot(std::weak_ptr<media::LoaderSlot>& slot) {
  if (auto s = slot.lock()) {
    s->unload_and_stop();
    if (media::Clip* parent = s->parent()) parent->remove_child(s.get());
  }
  slot.reset();
}

std::shared_ptr<media::LoaderSlot> ShellBehaviour::add_slot(std::string_view name) const {
  auto slot = new_loader_slot();
  slot->set_name(std::string(name));
  clip().add_child(slot);
  return slot;
}

std::optional<int> ShellBehaviour::index_after(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace course
