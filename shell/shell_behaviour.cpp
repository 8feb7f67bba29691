/*
 * Gives the shell's screens shared helpers that wire and style buttons, replace loader slots and
 * read unit titles. They keep no state of their own: each acts on the clip or slot it is handed,
 * or on the behaviour's own clip. Click handlers are registered under a key made from the
 * operation's name.
 */
#include "shell/shell_behaviour.hpp"

#include "media/tween_engine.hpp"
#include "shell/unit_titles.hpp"

namespace course {

void ShellBehaviour::wire_click(media::Clip& button, const std::string& op, media::MouseHandler fn) const {
  button.on(media::MouseEventType::Click, key(op), std::move(fn));
  button.set_mouse_children(false);
  button.set_button_mode(true);
}

namespace {
constexpr double kDimmed = -0.3;
constexpr double kNormal = 0;
}  // namespace

void ShellBehaviour::dim(media::Clip& button) {
  button.set_button_mode(false);
  button.set_mouse_enabled(false);
  button.set_brightness(kDimmed);
}

void ShellBehaviour::undim(media::Clip& button) {
  button.set_mouse_enabled(true);
  button.set_brightness(kNormal);
}

void ShellBehaviour::grow(media::Clip& control, double scale, double seconds) const {
  media::TweenRequest motion;
  motion.to = {{media::TweenProperty::ScaleX, scale}, {media::TweenProperty::ScaleY, scale}};
  motion.seconds = seconds;
  motion.easing = "easeoutelastic";
  tween(control, std::move(motion));
}

void ShellBehaviour::discard_slot(std::weak_ptr<media::LoaderSlot>& slot) {
  if (auto s = slot.lock()) {
    // The local pointer keeps the slot alive while it is unloaded and then taken off its parent. A
    // slot that is already gone is skipped, and the caller's pointer is cleared either way.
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

std::optional<std::vector<std::string>> ShellBehaviour::authored_unit_titles() const {
  const media::Value& authored = setting(kUnitTitlesSetting);
  if (authored.is_null()) return std::nullopt;
  AuthoredUnitTitles read = read_unit_titles(authored);
  // One problem rejects the whole list; titles are not picked out singly.
  if (read.problem.empty()) return std::move(read.titles);
  report("setting " + std::string(kUnitTitlesSetting) + " " + read.problem + "; the built-in titles show");
  return std::nullopt;
}

}  // namespace course
