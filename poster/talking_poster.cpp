#include "poster/talking_poster.hpp"

#include <sstream>
#include <string_view>

#include "media/clip.hpp"
#include "media/value.hpp"

namespace course {
namespace {

constexpr std::string_view kPicturePrefix = "btn";

constexpr std::string_view kWordSound = "word";
constexpr std::string_view kOpeningSound = "opening sound";

std::string picture_name(int k) { return std::string(kPicturePrefix) + std::to_string(k); }

}  // namespace

const media::BehaviourContract& TalkingPoster::contract() {
  static const media::BehaviourContract c{
      .class_name = "Symbol1copy_1",
      .placed_on = "a unit's poster clip",
      .children = {{.name = std::string(kPicturePrefix),
                    .numbered = true,
                    .count = {.open = true},
                    .kind = media::ChildKind::Clip,
                    .min_frames = 2,
                    .role = "a picture: its word on a press, its animation from frame 2 on a click"}},
      .settings = {{.name = "objNum",
                    .role = "optional; the count of `btn` children is used, and the checker reports a difference"}},
      // The builder writes these files and the checker looks for them where the poster plays them.
      .sounds = {{.name = std::string(kWordSound),
                  .path = "sounds/poster/word{k}.mp3",
                  .per_member = std::string(kPicturePrefix),
                  .role = "said on a press of its picture"},
                 {.name = std::string(kOpeningSound),
                  .path = "sounds/add-U.mp3",
                  .on_show = true,
                  .role = "the unit's sentence, said once as the poster shows"}},
  };
  return c;
}

const char* TalkingPoster::opening_sound() { return contract().sound(kOpeningSound)->path.c_str(); }

std::string TalkingPoster::word_sound(int k) { return contract().sound(kWordSound)->path_of(k); }

void TalkingPoster::enter_frame(int frame) {
  // The poster clip has a single frame; should content give it more and loop it, the opening
  // sound must still play only once for the poster shown.
  if (frame != 1) return;
  // An empty poster is one problem, which set_up words itself: the binding stays quiet.
  bind_children_quietly(frame);
  if (started_) return;
  started_ = true;
  set_up();
}

int TalkingPoster::count_pictures() const {
  int k = 0;
  while (bound(picture_name(k)) != nullptr) ++k;
  return k;
}

void TalkingPoster::set_up() {
  // The pictures the poster holds are what a press can reach, so their count is N; a stored
  // objNum only documents it. A poster without pictures is one problem, told once.
  picture_count_ = count_pictures();
  const media::Value& stored = setting("objNum");
  if (picture_count_ == 0) {
    report("poster holds no picture btn0");
  } else if (!stored.is_null()) {
    if (!stored.is_number()) {
      report("setting objNum is not a number; using the " + std::to_string(picture_count_) + " pictures btn0 on");
    } else if (stored.as_number() != static_cast<double>(picture_count_)) {
      std::ostringstream shown;
      shown << stored.as_number();
      report("setting objNum is " + shown.str() + " but the poster holds " + std::to_string(picture_count_) +
             " pictures btn0 on; using " + std::to_string(picture_count_));
    }
  }

  play_sound(declared_sound(kOpeningSound));

  words_.clear();
  for (int k = 0; k < picture_count_; ++k) words_.push_back(declared_sound(kWordSound, k));
  last_pressed_ = 0;
  word_channel_.reset();
  wire_pictures();
}

void TalkingPoster::wire_pictures() {
  for (int k = 0; k < picture_count_; ++k) {
    media::Clip* picture = bound(picture_name(k));
    if (picture == nullptr) continue;
    picture->set_button_mode(true);
    picture->on(media::MouseEventType::Click, key("animate_picture"), [this](const media::MouseEvent& e) { animate(e); });
    picture->on(media::MouseEventType::Press, key("word_playsound"),
                [this](const media::MouseEvent& e) { say_word(e); });
  }
}

void TalkingPoster::animate(const media::MouseEvent& event) {
  if (event.current_target == nullptr) return;
  event.current_target->play_from(2);
}

void TalkingPoster::say_word(const media::MouseEvent& event) {
  // One word at a time: the opening sound, the last word and anything else fall silent first.
  stop_all_sounds();
  if (event.current_target == nullptr) return;
  const std::string& name = event.current_target->name();
  std::optional<int> index = number_after(name, kPicturePrefix);
  if (!index || static_cast<std::size_t>(*index) >= words_.size()) {
    report("picture " + name + " has no word of its own");
    return;
  }
  last_pressed_ = static_cast<unsigned int>(*index);
  if (word_channel_) word_channel_->stop();
  word_channel_ = play_sound(words_[last_pressed_]);
}

}  // namespace course
