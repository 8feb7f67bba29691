#include "exercises/spoken_clip.hpp"

#include <map>
#include <utility>

#include "media/clip.hpp"
#include "media/movie.hpp"

namespace course {

namespace {

constexpr const char* kSoundSetting = "sound";
constexpr const char* kSpeakOnShowSetting = "speakOnShow";

// The spoken clip that spoke last in each loaded movie. Only that one
// can still be speaking, since each one that speaks silences it first. A registry rather than a
// walk of the tree, because an overlay's voice speaks while its overlay is being made, before
// the overlay joins the movie's clips.
std::map<SpokenClip::MovieKey, SpokenClip*>& last_speakers() {
  static std::map<SpokenClip::MovieKey, SpokenClip*> speakers;
  return speakers;
}

SpokenClip::MovieKey movie_key(const media::Clip& clip) { return clip.movie().get(); }

}  // namespace

const media::BehaviourContract& SpokenClip::contract() {
  using media::SettingType;
  static const media::BehaviourContract c{
      .class_name = "SpokenClip",
      .placed_on = "a clip that says a word or a sentence",
      .note = "pressed, it stops what the movie's other spoken clips say and plays its sound; shows the hand",
      .settings = {{.name = kSoundSetting,
                    .type = SettingType::Text,
                    .required = true,
                    .names_sound = true,
                    .role = "the MP3, relative to the movie's folder"},
                   {.name = kSpeakOnShowSetting,
                    .type = SettingType::Flag,
                    .fallback = "false",
                    .role = "also says it once, on the frame after the clip first shows"}},
  };
  return c;
}

SpokenClip::~SpokenClip() {
  // A clip taken off the tree is released: what it was saying must not outlive it.
  channel_.stop();
  if (!spoke_in_) return;
  auto& speakers = last_speakers();
  if (auto it = speakers.find(*spoke_in_); it != speakers.end() && it->second == this) speakers.erase(it);
}

void SpokenClip::enter_frame(int frame) {
  (void)frame;
  if (started_) return;
  started_ = true;
  set_up();
}

void SpokenClip::set_up() {
  // Checked once here, so a missing word is told with the clip that names it rather than at
  // every press.
  sound_ = sound_setting(kSoundSetting, "the clip stays silent");
  clip().set_button_mode(true);
  clip().on(media::MouseEventType::Press, key("speak"), [this](const media::MouseEvent&) { speak(); });
  // Spoken on the next frame: the action that showed the clip may still silence every sound
  // once the clip shows (the workbook's back button turns the page first, then stops them all).
  // A clip off the screen by then (a frame shown and left at once) says nothing.
  if (flag_setting(kSpeakOnShowSetting))
    after(0, [this] {
      if (on_stage()) speak();
    });
}

void SpokenClip::speak() {
  if (sound_.empty()) return;
  spoke_in_ = movie_key(clip());
  SpokenClip*& last = last_speakers()[*spoke_in_];
  if (last) last->hush();
  last = this;
  channel_.stop();
  channel_ = play_sound(sound_);
}

}  // namespace course
