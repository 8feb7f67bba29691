#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a behaviour class needs from the clip it runs on, and the sounds it plays, written once
// beside the class. The behaviour binds its children, reads its settings and finds its sounds
// from it, the content checker validates a package against it, and the class table of
// docs/content-format.md is made from it. Plain data only.
namespace media {

// What a child must be for the behaviour to use it.
enum class ChildKind { Any, Clip, Text };

// How many members a numbered family has.
struct MemberCount {
  int fixed = 0;        // used when `setting` is empty and `open` is false
  std::string setting{};  // the count is this setting's value (its default when absent)
  bool open = false;    // as many as the clip holds, numbered on from the first without a gap
};

// A child the behaviour addresses: one name, or a family of `name` + number (`btnUnitt13`,
// `drag2`), or with `columns` a grid of `name` + row + column (`ch21`).
struct ChildNeed {
  std::string name{};                   // the name, or the prefix of a numbered family
  bool numbered = false;
  int first = 0;                      // number of the first member
  MemberCount count{};                  // of a numbered family
  bool grid = false;                  // members are name + row (first on) + column (1 on)
  MemberCount columns{};                // of a grid
  std::string name_setting{};           // the name is this setting's value (`returnButton`)
  std::string only_if{};                // addressed only while this flag setting is true
  ChildKind kind = ChildKind::Any;
  int min_frames = 1;                 // a clip with at least this many frames
  int first_frame = 1;                // the frames of the owner on which it is addressed
  int last_frame = 1;                 // 0: every frame of the owner
  bool optional = false;              // used when present, never reported
  std::string role{};                   // what it is for, shown in report lines
  std::vector<ChildNeed> children{};    // children of it (of each member) that it addresses
};

enum class SettingType { WholeNumber, Number, Flag, Text, TextList };

struct SettingNeed {
  std::string name{};
  SettingType type = SettingType::WholeNumber;
  bool required = false;
  double low = 0;                     // range of a number; low == high means any
  double high = 0;
  // A number outside the range takes its nearest end (12 rows read as 9) in place of the
  // default, still with a line: for a count the content can exceed and still play.
  bool clamp = false;
  std::vector<std::string> one_of{};    // the texts a text setting may be; empty: any
  std::string fallback{};               // the default as content authors read it ("3", "F1", "-15")
  // A default that holds while a flag setting is true, in place of `fallback` ("-14.85" while
  // `lines`).
  std::string fallback_while{};         // the flag setting
  std::string fallback_while_on{};      // the default then
  bool names_sound = false;           // a text naming an MP3 relative to the movie's folder
  std::string role{};

  // The default read as its type; `flag_on` is the value of the `fallback_while` flag.
  const std::string& fallback_text(bool flag_on = false) const {
    return flag_on && !fallback_while.empty() ? fallback_while_on : fallback;
  }
  int whole_number_fallback(bool flag_on = false) const { return std::atoi(fallback_text(flag_on).c_str()); }
  double number_fallback(bool flag_on = false) const { return std::strtod(fallback_text(flag_on).c_str(), nullptr); }
  bool flag_fallback() const { return fallback == "true"; }
};

// A sound the behaviour plays by a path of its own, relative to its clip's movie folder (a
// sound a setting names is a setting with `names_sound`).
struct SoundNeed {
  std::string name{};                   // how report lines call it: "word", "opening sound"
  std::string path{};                   // with `per_member`, `{k}` stands for the member's number
  std::string per_member{};             // one sound for each present member of this family (`btn`)
  bool on_show = false;               // played as the clip first shows
  std::string role{};

  // The path of member k's sound (the path itself for a sound of the whole clip).
  std::string path_of(int k) const {
    std::string out = path;
    if (const auto at = out.find(kMember); at != std::string::npos)
      out.replace(at, sizeof(kMember) - 1, std::to_string(k));
    return out;
  }
  static constexpr char kMember[] = "{k}";
};

// A library symbol of the clip's movie that the behaviour creates or finds.
struct LibraryNeed {
  std::string symbol{};                 // `Good`, `Wrong`, `Selector`, `Main`
  std::string role{};
  std::string class_name{};             // the class the symbol must carry; empty: any
  std::string child{};                  // a child each frame from `child_from` on must hold
  int child_from = 1;
};

struct FrameLabel {
  std::string label{};
  int frame = 1;
};

struct BehaviourContract {
  std::string class_name{};             // the name content registers the class under
  std::string placed_on{};              // where content puts the class
  std::string note{};                   // what the table of classes says besides the settings
  int min_frames = 1;
  std::vector<FrameLabel> labels{};
  std::vector<ChildNeed> children{};
  std::vector<SettingNeed> settings{};
  std::vector<LibraryNeed> library{};
  std::vector<SoundNeed> sounds{};
  // The family of classes it belongs to (`exercise`: a kind of exercise); empty: none.
  std::string family{};

  const SettingNeed* setting(std::string_view name) const {
    for (const auto& s : settings)
      if (s.name == name) return &s;
    return nullptr;
  }
  const ChildNeed* child(std::string_view name) const {
    for (const auto& c : children)
      if (c.name == name) return &c;
    return nullptr;
  }
  const SoundNeed* sound(std::string_view name) const {
    for (const auto& s : sounds)
      if (s.name == name) return &s;
    return nullptr;
  }
};

}  // namespace media
