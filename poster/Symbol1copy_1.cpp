#include "poster/Symbol1copy_1.hpp"

#include <charconv>
#include <sstream>
#include <string_view>

#include "media/clip.hpp"
#include "media/clip_place.hpp"
#include "media/value.hpp"

namespace course {
namespace {

constexpr std::string_view picture_prefix = "btn";
constexpr const char* opening_sound = "sounds/add-U.mp3";

std::string picture_name(int k) { return std::string(picture_prefix) + std::to_string(k); }

std::string word_path(int k) { return "sounds/poster/word" + std::to_string(k) + ".mp3"; }

// The index of a picture: every character after "btn" read as one decimal number, so "btn12"
// is 12 and not 1. Nothing for a name that does not have that form.
std::optional<unsigned int> picture_index(std::string_view name) {
  if (name.size() <= picture_prefix.size() || name.substr(0, picture_prefix.size()) != picture_prefix) return {};
  std::string_view digits = name.substr(picture_prefix.size());
  unsigned int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return {};
  return value;
}

}  // namespace

void Symbol1copy_1::enter_frame(int frame) {
  // The poster clip has a single frame; should content give it more and loop it, the opening
  // sound must still play only once for the poster shown.
  if (frame != 1 || started_) return;
  started_ = true;
  setup();
}

int Symbol1copy_1::count_pictures() const {
  int k = 0;
  while (clip().child(picture_name(k)) != nullptr) ++k;
  return k;
}

void Symbol1copy_1::setup() {
  const std::string where = media::clip_place(clip());

  // The pictures the poster holds are what a press can reach, so their count is N; a stored
  // objNum only documents it. A poster without pictures is one problem, told once.
  objNum = count_pictures();
  const media::Value& stored = setting("objNum");
  if (objNum == 0) {
    log(where + ": poster holds no picture btn0");
  } else if (!stored.is_null()) {
    if (!stored.is_number()) {
      log(where + ": setting objNum is not a number; using the " + std::to_string(objNum) + " pictures btn0 on");
    } else if (stored.as_number() != static_cast<double>(objNum)) {
      std::ostringstream shown;
      shown << stored.as_number();
      log(where + ": setting objNum is " + shown.str() + " but the poster holds " +
          std::to_string(objNum) + " pictures btn0 on; using " + std::to_string(objNum));
    }
  }

  addSoundArray0 = {opening_sound};
  myChannel0 = play_sound(addSoundArray0[0]);

  soundArray.clear();
  for (int k = 0; k < objNum; ++k) soundArray.push_back(word_path(k));
  Num_ = 0;
  myChannel.reset();
  init();
}

void Symbol1copy_1::init() {
  for (int k = 0; k < objNum; ++k) {
    media::Clip* picture = clip().child(picture_name(k));
    if (picture == nullptr) continue;
    picture->set_button_mode(true);
    picture->on(media::MouseEventType::Click, key("Fun0"), [this](const media::MouseEvent& e) { Fun0(e); });
  }
  for (std::size_t k = 0; k < soundArray.size(); ++k) {
    media::Clip* picture = clip().child(picture_name(static_cast<int>(k)));
    if (picture == nullptr) continue;
    picture->set_button_mode(true);
    picture->on(media::MouseEventType::Press, key("word_playsound"),
                [this](const media::MouseEvent& e) { word_playsound(e); });
  }
}

void Symbol1copy_1::Fun0(const media::MouseEvent& event) {
  if (event.current_target == nullptr) return;
  event.current_target->play_from(2);
}

void Symbol1copy_1::word_playsound(const media::MouseEvent& event) {
  // One word at a time: the opening sound, the last word and anything else fall silent first.
  stop_all_sounds();
  if (event.current_target == nullptr) return;
  const std::string& name = event.current_target->name();
  std::optional<unsigned int> index = picture_index(name);
  if (!index || *index >= soundArray.size()) {
    log(media::clip_place(clip()) + ": picture " + name + " has no word of its own");
    return;
  }
  Num_ = *index;
  if (myChannel) myChannel->stop();
  myChannel = play_sound(soundArray[Num_]);
}

}  // namespace course
