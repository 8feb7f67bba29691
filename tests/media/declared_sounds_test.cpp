// The sounds a movie's clips will play by paths of their own, found from their classes'
// declarations before any clip is built: what a source loads with the movie, so that the
// first press plays at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "media/behaviour.hpp"
#include "media/class_registry.hpp"
#include "media/declared_sounds.hpp"
#include "media/movie.hpp"
#include "media/movie_reader.hpp"

namespace {

using media::BehaviourContract;

// A poster-like class (a word for each `btn` + k, open-ended, and a sound of its own), a class
// whose family is counted by a setting and addressed on frame 2, and a clip that names its
// sound in a setting.
const BehaviourContract& poster() {
  // With no `first` given, the family counts from 0, and each member's own number replaces {k} in
  // the path: `btn1` plays sounds/word1.mp3. Both paths start at the movie's folder, so from
  // units/u1 the second one, "../add.mp3", becomes units/add.mp3.
  static const BehaviourContract c{
      .class_name = "Poster",
      .children = {{.name = "btn", .numbered = true, .count = {.open = true}}},
      .sounds = {{.name = "word", .path = "sounds/word{k}.mp3", .per_member = "btn"},
                 {.name = "opening sound", .path = "../add.mp3", .on_show = true}},
  };
  return c;
}

// Members run from `item1` up to the value of `items`, and they count only where they stand on
// frame 2 or later. With `items` absent the fallback of 2 admits `item1` and `item2`, even when
// the movie also places an `item3`.
const BehaviourContract& counted() {
  static const BehaviourContract c{
      .class_name = "Counted",
      .children = {{.name = "item", .numbered = true, .first = 1, .count = {.setting = "items"}, .first_frame = 2}},
      .settings = {{.name = "items", .fallback = "2"}},
      .sounds = {{.name = "name", .path = "say/{k}.mp3", .per_member = "item"}},
  };
  return c;
}

// Counted the same way by a setting whose range takes its nearest end.
const BehaviourContract& clamped() {
  // With `clamp` set, an `items` of 5 is taken as 2 instead of being rejected, so `item1` and
  // `item2` are listed and `item3` is not.
  static const BehaviourContract c{
      .class_name = "Clamped",
      .children = {{.name = "item", .numbered = true, .first = 1, .count = {.setting = "items"}}},
      .settings = {{.name = "items", .low = 1, .high = 2, .clamp = true}},
      .sounds = {{.name = "name", .path = "say/{k}.mp3", .per_member = "item"}},
  };
  return c;
}

// The two settings have the same type and differ only in `names_sound`. A path-like text in
// `label` must therefore stay out of the list: the declaration decides, not what the value looks
// like.
const BehaviourContract& spoken() {
  static const BehaviourContract c{
      .class_name = "Spoken",
      .settings = {{.name = "sound", .type = media::SettingType::Text, .names_sound = true},
                   {.name = "label", .type = media::SettingType::Text}},
  };
  return c;
}

// Registers the contracts with factories that return null. No behaviour can come out of this
// registry, so whatever is listed has been read from the contracts and the movie alone.
media::ClassRegistry registry() {
  media::ClassRegistry r;
  for (const BehaviourContract* c : {&poster(), &counted(), &clamped(), &spoken()})
    r.add(*c, [] { return std::unique_ptr<media::Behaviour>(); });
  return r;
}

// Wraps the given symbols in a complete movie document and reads it as units/u1/poster.movie,
// which makes units/u1 the folder that the expected sound files are relative to. When the text
// doesn't read, the test records a failure with the reader's error and the result is null, so
// callers check it before use.
std::shared_ptr<media::Movie> movie(const std::string& symbols) {
  const std::string text = R"({"format": "course-movie", "version": 1, "root": "Root", "symbols": {)" + symbols + "}}";
  auto read = media::read_movie(text, "units/u1/poster", "units/u1/poster.movie");
  EXPECT_NE(read.movie, nullptr) << read.error;
  // The move is needed because `read.movie` is a member of a local object, which a plain return
  // would copy.
  return std::move(read.movie);
}

// Flattens each sound to "place name file", for example "symbol Root: child btn0 word
// units/u1/sounds/word0.mp3". The order is kept as returned, so the comparison checks the order
// too.
std::vector<std::string> listed(const media::Movie& m) {
  std::vector<std::string> out;
  for (const auto& s : media::declared_sounds(m, registry())) out.push_back(s.place() + " " + s.name + " " + s.file);
  return out;
}

}  // namespace

// The expected lists also pin the order of the symbols: the last case wants Good before Word
// although the movie text has Word first. Good is listed even though nothing under Root places it.
TEST(DeclaredSounds, ListsWhatEachClassPlaysForTheMembersAndSettingsTheMovieHolds) {
  struct Case {
    const char* name;
    std::string symbols;
    std::vector<std::string> sounds;
  };
  // The symbol that the placed members share. Cases that append it end their own text with a comma
  // to keep the JSON valid; the last case places no Dot and so has no comma at its end.
  const std::string dot = R"("Dot": {"children": [{"shape": {"type": "rect", "width": 2, "height": 2, "fill": "#000000"}}]})";
  // A gap ends an open family but not a counted one: without `btn2`, `btn3` is dropped, while
  // `item3` is still listed when `item2` is missing on frame 2. A member's name must be the number
  // as it is normally written, so `item07` is not member 7, and `item2000000001` lies one past a
  // count of 2000000000. From units/u1, two climbs reach the top and "../../voices/good.mp3" is
  // kept as voices/good.mp3; four climbs leave the tree, and that sound is left out.
  const std::vector<Case> cases = {
      {"an open family ends at its first gap; the clip's own sound climbs out of the movie's folder",
       R"("Root": {"class": "Poster", "children": [{"name": "btn0", "symbol": "Dot"}, {"name": "btn1", "symbol": "Dot"},
                                                    {"name": "btn3", "symbol": "Dot"}, {"name": "other", "symbol": "Dot"}]},)" + dot,
       {"symbol Root: child btn0 word units/u1/sounds/word0.mp3", "symbol Root: child btn1 word units/u1/sounds/word1.mp3",
        "symbol Root opening sound units/add.mp3"}},
      {"a counted family: only members within the count, present on the frame the class addresses them",
       R"("Root": {"class": "Counted", "frames": 2, "settings": {"items": 3},
                   "children": [{"name": "item1", "symbol": "Dot", "frames": [1, 2]}, {"name": "item2", "symbol": "Dot", "frames": 1},
                                {"name": "item3", "symbol": "Dot", "frames": 2}, {"name": "item4", "symbol": "Dot", "frames": 2}]},)" + dot,
       {"symbol Root: child item1 name units/u1/say/1.mp3", "symbol Root: child item3 name units/u1/say/3.mp3"}},
      {"a count absent takes its default; a count that is no whole number binds nothing",
       R"("Root": {"children": [{"symbol": "A"}, {"symbol": "B"}]},
          "A": {"class": "Counted", "frames": 2, "children": [{"name": "item1", "symbol": "Dot", "frames": 2},
                                                               {"name": "item2", "symbol": "Dot", "frames": 2},
                                                               {"name": "item3", "symbol": "Dot", "frames": 2}]},
          "B": {"class": "Counted", "frames": 2, "settings": {"items": 1.5}, "children": [{"name": "item1", "symbol": "Dot", "frames": 2}]},)" + dot,
       {"symbol A: child item1 name units/u1/say/1.mp3", "symbol A: child item2 name units/u1/say/2.mp3"}},
      // A count is looked at as a number before it is an int, and the members are looked for
      // among those placed: two thousand million items cost no more than three.
      {"a count past int binds nothing; a huge one within int finds the members placed; a range's nearest end",
       R"("Root": {"children": [{"symbol": "Huge"}, {"symbol": "Past"}, {"symbol": "Over"}]},
          "Huge": {"class": "Counted", "frames": 2, "settings": {"items": 2000000000},
                   "children": [{"name": "item1", "symbol": "Dot", "frames": 2}, {"name": "item07", "symbol": "Dot", "frames": 2},
                                {"name": "item1999999999", "symbol": "Dot", "frames": 2},
                                {"name": "item2000000001", "symbol": "Dot", "frames": 2}]},
          "Past": {"class": "Counted", "frames": 2, "settings": {"items": 1e12}, "children": [{"name": "item1", "symbol": "Dot", "frames": 2}]},
          "Over": {"class": "Clamped", "settings": {"items": 5},
                   "children": [{"name": "item1", "symbol": "Dot"}, {"name": "item2", "symbol": "Dot"}, {"name": "item3", "symbol": "Dot"}]},)" + dot,
       {"symbol Huge: child item1 name units/u1/say/1.mp3", "symbol Huge: child item1999999999 name units/u1/say/1999999999.mp3",
        "symbol Over: child item1 name units/u1/say/1.mp3", "symbol Over: child item2 name units/u1/say/2.mp3"}},
      {"a setting declared as naming a sound, in every symbol of the library; one that isn't a path, or isn't declared so, is left out",
       R"("Root": {"children": [{"symbol": "Word"}]},
          "Word": {"class": "Spoken", "settings": {"sound": "words/cat.mp3", "label": "words/not-a-sound.mp3"}},
          "Good": {"class": "Spoken", "settings": {"sound": "../../voices/good.mp3"}},
          "Empty": {"class": "Spoken", "settings": {"sound": ""}},
          "Number": {"class": "Spoken", "settings": {"sound": 3}},
          "Outside": {"class": "Spoken", "settings": {"sound": "../../../../up.mp3"}},
          "Unknown": {"class": "NoSuchClass", "settings": {"sound": "words/dog.mp3"}})",
       {"symbol Good setting sound voices/good.mp3", "symbol Word setting sound units/u1/words/cat.mp3"}},
  };
  for (const Case& c : cases) {
    const auto m = movie(c.symbols);
    // A movie that didn't read has already failed the test in the helper. Skipping it avoids a
    // null dereference and lets the other cases run.
    if (!m) continue;
    EXPECT_EQ(listed(*m), c.sounds) << c.name;
  }
}
