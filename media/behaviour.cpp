#include "media/behaviour.hpp"

#include "media/clip.hpp"
#include "media/loader_slot.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/stage.hpp"

namespace media {

Stage& Behaviour::stage() const { return clip_->stage(); }

const Value& Behaviour::setting(std::string_view name) const {
  static const Value none;
  const Symbol* s = clip_->symbol();
  if (!s) return none;
  auto it = s->settings.find(name);
  return it == s->settings.end() ? none : it->second;
}

Channel Behaviour::play_sound(std::string_view relative_path) const { return stage().play_sound(*clip_, relative_path); }

void Behaviour::stop_all_sounds() const { stage().stop_all_sounds(); }

std::shared_ptr<LoaderSlot> Behaviour::new_loader_slot() const {
  return stage().create_loader_slot(clip_->movie() ? clip_->movie()->folder() : std::string());
}

std::shared_ptr<Clip> Behaviour::create_library_clip(std::string_view symbol) const {
  return stage().instantiate(clip_->movie(), symbol);
}

void Behaviour::log(std::string_view line) const { stage().log().line(line); }

void Behaviour::log_once(std::string_view line) const { stage().log().once(line); }

}  // namespace media
